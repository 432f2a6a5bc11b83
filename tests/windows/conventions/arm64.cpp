// An ARM64 program of a few instructions that breaks one rule of the calling convention, for the
// emulator's own test of that rule (tests/windows/convention_rules_test.py): built once per
// fixture, with FIXTURE_<NAME> defined; "keeps" breaks none. Undisturbed, each waits 5000 ms.
// Its frame: the return address saved in 16 bytes, described by .xdata's codes, or for "packed"
// and "packed_wrong" by packed unwind data of its own in .pdata.

#if defined(FIXTURE_no_unwind) || defined(FIXTURE_packed) || defined(FIXTURE_packed_wrong)
#define SEH(directive) ""
#else
#define SEH(directive) directive "\n"
#endif

#if defined(FIXTURE_misaligned)
#define FRAME "24"  // SP 8 off 16 at each call, which the unwind data describes
#elif defined(FIXTURE_unwound_wrong)
#define FRAME "32"  // aligned, but the unwind data says 16: the walk finds no caller
#else
#define FRAME "16"
#endif
#if defined(FIXTURE_unwound_wrong)
#define UNWOUND "16"
#else
#define UNWOUND FRAME
#endif

#if defined(FIXTURE_kept_volatile)
#define BEFORE "mov w9, #5000\n"  // x9 is the callee's to change
#define COUNT "mov w0, w9\n"
#elif defined(FIXTURE_kept_last_volatile)
#define BEFORE "mov w17, #5000\n"  // x17, the last of the callee's to change
#define COUNT "mov w0, w17\n"
#elif defined(FIXTURE_kept_vector)
#define BEFORE "mov w9, #5000\n fmov s7, w9\n"  // v7 is the callee's to change
#define COUNT "fmov w0, s7\n"
#elif defined(FIXTURE_kept_flags)
#define BEFORE "cmp xzr, xzr\n"  // Z set, and the flags are the callee's to change
#define COUNT "mov w0, #5000\n b.eq 1f\n mov w0, #1000\n1:\n"
#elif defined(FIXTURE_teb_changed)
#define BEFORE "mov x18, xzr\n"  // the TEB's register, which no code may change
#define COUNT "mov w0, #5000\n"
#elif defined(FIXTURE_teb_changed_later)
#define BEFORE ""
#define COUNT "mov x18, xzr\n mov w0, #5000\n"  // after the first call: every call is held
#else
#define BEFORE ""
#define COUNT "mov w0, #5000\n"
#endif

#if defined(FIXTURE_trap)
// Into Sleep's stub past its first instruction, where no stub begins.
#define SLEEP_TARGET "add x8, x8, #4\n"
#elif defined(FIXTURE_undefined)
// An exception of the program's own, which is no stub's trap.
#define SLEEP_TARGET "udf #0\n"
#else
#define SLEEP_TARGET ""
#endif

// The packed form of the same prolog (Flag 1; FunctionLength in words; CR 01: lr saved with the
// integer registers, of which there are none; FrameSize in 16 bytes): 1 for "packed", 2 for
// "packed_wrong", whose frame is then 16 bytes larger than the prolog's.
#if defined(FIXTURE_packed)
#define PDATA ".section .pdata,\"dr\"\n .long fixture_start@IMGREL\n .long 0x00a00001 | (13 << 2)\n"
#elif defined(FIXTURE_packed_wrong)
#define PDATA ".section .pdata,\"dr\"\n .long fixture_start@IMGREL\n .long 0x01200001 | (13 << 2)\n"
#else
#define PDATA ""
#endif

// One instruction or directive a line, as an assembler listing reads.
// clang-format off
asm(".text\n"
    ".globl fixture_start\n"
    ".p2align 2\n"
    "fixture_start:\n"
    SEH(".seh_proc fixture_start")
    "str x30, [sp, #-" FRAME "]!\n"
    SEH(".seh_save_reg_x x30, " UNWOUND)
    SEH(".seh_endprologue")
    BEFORE
    "adrp x8, __imp_GetCommandLineA\n"
    "ldr x8, [x8, :lo12:__imp_GetCommandLineA]\n"
    "blr x8\n"
    COUNT
    "adrp x8, __imp_Sleep\n"
    "ldr x8, [x8, :lo12:__imp_Sleep]\n"
    SLEEP_TARGET
    "blr x8\n"
    "mov w0, wzr\n"
    "adrp x8, __imp_ExitProcess\n"
    "ldr x8, [x8, :lo12:__imp_ExitProcess]\n"
    "blr x8\n"
    "brk #1\n"
    SEH(".seh_endfunclet")
    SEH(".seh_endproc")
    PDATA);
// clang-format on
