#pragma once

// Ends the process with `status` (exit_group), for the build without a C library: the start-up
// ends every run this way, and Sleep ends a run early with 1 when the kernel refuses every wait.
extern "C" [[noreturn]] void end_process(long status);
