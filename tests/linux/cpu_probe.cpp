// What the processor says it has, as a program sees it: the kernel's (or qemu-user's) hardware
// capabilities and, where those do not tell qemu's models apart, an instruction of its own.
// Run under qemu-user on the row's model and on qemu's default (qemu_cpu_test.sh), the two must
// differ; where nothing tells the models apart it says "untold", and the test is a skip.
// It runs on our own start-up, as delay does, with no C library: a C library's start-up may
// itself depend on what the model gets wrong (Debian 13's static glibc zeroes memory with the
// POWER `dcbz` instruction, sized by the cache line the auxiliary vector states, 128 bytes,
// while qemu-user's 970 model clears 32 bytes with it), and the probe must run wherever delay
// does.
#include <asm/unistd.h>
#include <linux/auxvec.h>

#include <cstdint>

#include "linux.h"
#include "raw_output.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

// Raw memory from the kernel, walked by hand: there is no C library to do it.
// NOLINTBEGIN(cppcoreguidelines-pro-bounds-pointer-arithmetic)
namespace {

using raw_output::say;
using raw_output::say_number;

[[noreturn]] void end(long status) {
  for (;;) linux_syscall(__NR_exit_group, status);
}

// The auxiliary vector's entry of TYPE, which the kernel leaves after the environment's NULL.
std::uintptr_t auxiliary(const char* const* arguments, long count, std::uintptr_t type) {
  const char* const* environment = arguments + count + 1;
  while (*environment != nullptr) ++environment;
  const auto* entry = reinterpret_cast<const std::uintptr_t*>(environment + 1);
  for (; entry[0] != AT_NULL; entry += 2)
    if (entry[0] == type) return entry[1];
  return 0;
}

// x86's capabilities are the first CPUID leaf's EDX alone; its ECX tells SSE3 and later apart.
unsigned int cpuid_ecx() {
  unsigned int ecx = 0;
#if defined(__x86_64__) || defined(__i386__)
  unsigned int eax = 0, ebx = 0, edx = 0;
  __get_cpuid(1, &eax, &ebx, &ecx, &edx);
#endif
  return ecx;
}

#if defined(__riscv)
// The kernel's own sigaction on RISC-V, which has no restorer field.
struct KernelSigaction {
  void (*handler)(int);
  unsigned long flags;
  unsigned long mask;
};

// Never returns, so that no signal frame has to be left by a restorer of ours.
[[noreturn]] void on_illegal(int /*signal*/) {
  say("no zbb\n");
  end(0);
}
#endif

// RISC-V's capabilities name only the base letters (IMAFDC on both the SiFive U54 and qemu's
// default), so try Zbb's andn, which the U54 lacks.
void extension_probe() {
#if defined(__riscv)
  KernelSigaction action;
  action.handler = on_illegal;
  action.flags = 0;
  action.mask = 0;
  constexpr long kIllegalInstruction = 4;
  if (linux_syscall(__NR_rt_sigaction, kIllegalInstruction, reinterpret_cast<long>(&action), 0,
                    sizeof action.mask) != 0) {
    say("the handler was refused\n");
    end(1);
  }
  long result = 0;
  asm volatile(".insn r 0x33, 7, 0x20, %0, %1, %2" : "=r"(result) : "r"(1L), "r"(2L));
  say("zbb\n");
#else
  say("-\n");
#endif
}

}  // namespace

extern "C" [[noreturn]] void linux_start(long argument_count, const char* const* arguments) {
#if defined(__mips__)
  // MIPS's capabilities are empty under qemu-user, and nothing else here tells its models apart.
  say("untold: nothing here tells this processor's models apart\n");
  end(0);  // before the other probes, which then stay compiled and checked here too
#endif
  say("hwcap ");
  say_number<16>(auxiliary(arguments, argument_count, AT_HWCAP));
  say(" hwcap2 ");
  say_number<16>(auxiliary(arguments, argument_count, AT_HWCAP2));
  say(" cpuid ecx ");
  say_number<16>(cpuid_ecx());
  say(" ");
  extension_probe();
  end(0);
}
// NOLINTEND(cppcoreguidelines-pro-bounds-pointer-arithmetic)
