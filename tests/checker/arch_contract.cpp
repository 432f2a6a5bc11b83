// A linux_start of the tests' own, linked with an arch file (src/linux/arch/) in place of the
// program's start-up, to check what its entry stub hands to C++: the stack aligned as the
// architecture's ABI requires at the call (DELAY_STACK_ALIGNMENT bytes) with the minimal frame
// the callee may write (DELAY_CALL_FRAME bytes) clear of the argument vector, and the argument
// count and vector as the kernel passed them; that a call through a function pointer reaches its
// function (on an ABI whose pointers are descriptors or GOT entries, only once the entry stub has
// relocated them); and that its system call returns a refusal as a negative errno. Run with the
// arguments "one", "two words" and "" (empty); it prints what it saw and exits 0 when all of it
// holds, 1 otherwise. Like the program, it has no C library.
#include <asm/unistd.h>
#include <linux/errno.h>

#include <cstdint>

#include "linux.h"
#include "raw_output.h"

// Raw memory from the kernel, walked by hand: there is no C library to do it.
// NOLINTBEGIN(cppcoreguidelines-pro-bounds-pointer-arithmetic,cppcoreguidelines-pro-bounds-constant-array-index)
namespace {

// No table of the expected texts: its pointers would need relocating, which nothing here does.
constexpr long kExpectedCount = 4;

using raw_output::say;
using raw_output::say_number;

bool same(const char* left, const char* right) {
  while (*left != '\0' && *left == *right) {
    ++left;
    ++right;
  }
  return *left == *right;
}

// Reached only through a pointer.
[[gnu::noinline]] long plus_forty_two(long number) { return number + 42; }

}  // namespace

extern "C" [[noreturn]] void linux_start(long argument_count, const char* const* arguments) {
  // The call frame's address is the stack pointer at the call, by the unwinding rules (on s390x
  // 160 bytes above it, which keeps every alignment up to 32).
  const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_dwarf_cfa());
  const std::uintptr_t alignment = frame & (~frame + 1);
  bool ok = alignment >= DELAY_STACK_ALIGNMENT;
  say("stack at the call: aligned to ");
  say_number(alignment > 64 ? 64 : alignment);
  say(" bytes, wanted ");
  say_number(DELAY_STACK_ALIGNMENT);
  // The callee's own part of the caller's frame (a back chain, saved registers) lies above the
  // frame's address: where the stub left none, it would overwrite the vector.
  const bool frame_clear = frame + DELAY_CALL_FRAME <= reinterpret_cast<std::uintptr_t>(arguments);
  ok = ok && frame_clear;
  say(frame_clear ? "\nthe callee's " : "\nNOT clear of the arguments: the callee's ");
  say_number(DELAY_CALL_FRAME);
  say(" bytes above the call frame\n");
  // Through a pointer the compiler cannot see through, as C++ calls what it does not name.
  long (*volatile through)(long) = &plus_forty_two;
  const long called = through(1);
  ok = ok && called == 43;
  say("through a function pointer: ");
  say_number(static_cast<std::uintptr_t>(called));
  say(", wanted 43");
  say("\nargument count: ");
  say_number(static_cast<std::uintptr_t>(argument_count));
  say("\n");
  ok = ok && argument_count == kExpectedCount && arguments[kExpectedCount] == nullptr;
  for (long index = 1; ok && index < kExpectedCount; ++index) {
    say("argument: [");
    say(arguments[index]);
    say("]\n");
  }
  ok = ok && same(arguments[1], "one") && same(arguments[2], "two words") && same(arguments[3], "");
  // A refused call returns the negative errno on every architecture, whatever the kernel's own
  // convention (an error flag on MIPS and POWER): closing no file is EBADF.
  const long refused = linux_syscall(__NR_close, -1);
  say(refused < 0 ? "a refused call returns -" : "a refused call returns ");
  say_number(static_cast<std::uintptr_t>(refused < 0 ? -refused : refused));
  say(", wanted -");
  say_number(EBADF);
  say("\n");
  ok = ok && refused == -EBADF;
  say(ok ? "arch contract: ok\n" : "arch contract: broken\n");
  for (;;) linux_syscall(__NR_exit_group, ok ? 0 : 1);
}
// NOLINTEND(cppcoreguidelines-pro-bounds-pointer-arithmetic,cppcoreguidelines-pro-bounds-constant-array-index)
