#pragma once

// What each architecture's file in linux_arch/ provides for the build without a C library, in a
// few lines of assembly: the system-call instruction with its registers, and the entry stub.

// A raw Linux system call: the number, then up to four arguments; returns what the kernel
// returns (a negative errno on failure).
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the kernel's own argument order.
extern "C" long linux_syscall(long number, long first = 0, long second = 0, long third = 0,
                              long fourth = 0);

// Called by the entry stub `_start` with the argument count and vector that the kernel left on
// the initial stack; never returns.
extern "C" [[noreturn]] void start_delay(long argument_count, const char* const* arguments);
