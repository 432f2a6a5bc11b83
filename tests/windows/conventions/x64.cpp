// An x64 program of a few instructions that breaks one rule of the calling convention, for the
// emulator's own test of that rule (tests/windows/convention_rules_test.py): built once per
// fixture, with FIXTURE_<NAME> defined; "keeps" breaks none. Undisturbed, each waits 5000 ms.
// Its frame: 40 bytes below the return address, so that RSP is 16-aligned at each call and the
// callee's 32 bytes of home space are its own.

#if defined(FIXTURE_no_unwind)
#define SEH(directive) ""
#else
#define SEH(directive) directive "\n"
#endif

#if defined(FIXTURE_misaligned)
#define FRAME "32"  // RSP 16-aligned after the call's push: 8 off where the callee wants it
#define UNWOUND "32"
#elif defined(FIXTURE_unwound_wrong)
#define FRAME "56"  // aligned too, but the unwind data says 40: the walk finds no caller
#define UNWOUND "40"
#else
#define FRAME "40"
#define UNWOUND "40"
#endif

#if defined(FIXTURE_kept_volatile)
#define BEFORE "mov $5000, %r9d\n"  // R9 is the callee's to change
#define COUNT "mov %r9d, %ecx\n"
#elif defined(FIXTURE_kept_vector)
#define BEFORE "mov $5000, %eax\n movd %eax, %xmm5\n"  // XMM5 is the callee's to change
#define COUNT "movd %xmm5, %ecx\n"
#elif defined(FIXTURE_kept_last_volatile)
#define BEFORE "mov $5000, %r11d\n"  // R11, the last of the callee's to change
#define COUNT "mov %r11d, %ecx\n"
#elif defined(FIXTURE_kept_home_space)
#define BEFORE "movl $5000, (%rsp)\n"  // the callee's home space, above its return address
#define COUNT "mov (%rsp), %ecx\n"
#elif defined(FIXTURE_kept_home_space_top)
#define BEFORE "movl $5000, 24(%rsp)\n"  // the home space's last 8 bytes, the callee's too
#define COUNT "mov 24(%rsp), %ecx\n"
#elif defined(FIXTURE_kept_flags)
#define BEFORE "xor %eax, %eax\n"  // ZF set, and the flags are the callee's to change
#define COUNT "mov $5000, %ecx\n jz 1f\n mov $1000, %ecx\n1:\n"
#else
#define BEFORE ""
#define COUNT "mov $5000, %ecx\n"
#endif

#if defined(FIXTURE_trap)
// Into Sleep's stub past its first byte, where no stub begins.
#define SLEEP "mov __imp_Sleep(%rip), %rax\n add $4, %rax\n call *%rax\n"
#else
#define SLEEP "call *__imp_Sleep(%rip)\n"
#endif

// One instruction or directive a line, as an assembler listing reads.
// clang-format off
asm(".text\n"
    ".globl fixture_start\n"
    "fixture_start:\n"
    SEH(".seh_proc fixture_start")
    "sub $" FRAME ", %rsp\n"
    SEH(".seh_stackalloc " UNWOUND)
    SEH(".seh_endprologue")
    BEFORE
    "call *__imp_GetCommandLineA(%rip)\n"
    COUNT
    SLEEP
    "xor %ecx, %ecx\n"
    "call *__imp_ExitProcess(%rip)\n"
    "nop\n"
    SEH(".seh_endproc"));
// clang-format on
