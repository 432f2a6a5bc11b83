#pragma once

// The Linux side without a C library. Each architecture's file in arch/ provides, in a few lines
// of assembly, the system-call instruction with its registers and the entry stub (`_start`,
// `__start` on MIPS); the start-up (start.cpp) and the waits (sleep.cpp) are written once on top of
// them.

// A raw Linux system call: the number, then up to four arguments; returns what the kernel
// returns (a negative errno on failure).
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the kernel's own argument order.
extern "C" long linux_syscall(long number, long first = 0, long second = 0, long third = 0,
                              long fourth = 0);

// Called by the entry stub with the argument count and vector that the kernel left on
// the initial stack; never returns.
extern "C" [[noreturn]] void linux_start(long argument_count, const char* const* arguments);

// Ends the process with `status` (exit_group): the start-up ends every run this way, and Sleep
// ends a run early with 1 when the kernel refuses every wait.
extern "C" [[noreturn]] void end_process(long status);
