#pragma once

// For a program's entry without a C runtime (the linker's -e: cmake/platform.cmake). The loader
// gives a 32-bit program's entry only a 4-byte aligned stack, hence the realignment on x86 (where
// x64's loader already aligns it, the attribute changes nothing); ARM64's stack is always aligned,
// and its compilers know no such attribute.
#if defined(__i386__) || defined(__x86_64__)
#define DELAY_REALIGNS_STACK __attribute__((force_align_arg_pointer))
#else
#define DELAY_REALIGNS_STACK
#endif  // __i386__ || __x86_64__
