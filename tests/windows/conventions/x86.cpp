// An x86 program of a few instructions that breaks one rule of the calling convention, for the
// emulator's own test of that rule (tests/windows/convention_rules_test.py): built once per
// fixture, with FIXTURE_<NAME> defined; "keeps" breaks none. Undisturbed, each waits 5000 ms.
// KERNEL32's functions are __stdcall: each pops its own argument.

#if defined(FIXTURE_misaligned)
#define BEFORE "sub $2, %esp\n"  // ESP 2 off 4 at each call
#define COUNT "pushl $5000\n"
#elif defined(FIXTURE_kept_volatile)
#define BEFORE "mov $5000, %ecx\n"  // ECX is the callee's to change
#define COUNT "push %ecx\n"
#elif defined(FIXTURE_kept_flags)
#define BEFORE "xor %eax, %eax\n"  // ZF set, and the flags are the callee's to change
#define COUNT "pushl $5000\n jz 1f\n movl $1000, (%esp)\n1:\n"
#else
#define BEFORE ""
#define COUNT "pushl $5000\n"
#endif

#if defined(FIXTURE_trap)
// Into Sleep's stub past its first byte, where no stub begins.
#define SLEEP "mov __imp__Sleep@4, %eax\n add $4, %eax\n call *%eax\n"
#else
#define SLEEP "call *__imp__Sleep@4\n"
#endif

// One instruction or directive a line, as an assembler listing reads.
// clang-format off
asm(".text\n"
    ".globl _fixture_start\n"
    "_fixture_start:\n"
    BEFORE
    "call *__imp__GetCommandLineA@0\n"
    COUNT
    SLEEP
    "pushl $0\n"
    "call *__imp__ExitProcess@4\n");
// clang-format on
