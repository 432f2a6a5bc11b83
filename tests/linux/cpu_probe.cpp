// What the processor says it has, as a program sees it: the kernel's (or qemu-user's) hardware
// capabilities and, where those do not tell qemu's models apart, an instruction of its own.
// Run under qemu-user with and without the row's model (qemu_cpu_test.sh), the two must differ;
// where nothing tells the models apart it says "untold", and the test is a skip.
#include <signal.h>
#include <sys/auxv.h>

#include <csetjmp>
#include <cstdio>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {

#if defined(__riscv)
sigjmp_buf refused;

[[noreturn]] void on_illegal(int /*signal*/) { siglongjmp(refused, 1); }
#endif

// RISC-V's capabilities name only the base letters (IMAFDC on both the SiFive U54 and qemu's
// default), so try Zbb's andn, which the U54 lacks.
const char* extension_probe() {
#if defined(__riscv)
  signal(SIGILL, on_illegal);
  if (sigsetjmp(refused, 1) != 0) return "no zbb";
  long result = 0;
  asm volatile(".insn r 0x33, 7, 0x20, %0, %1, %2" : "=r"(result) : "r"(1L), "r"(2L));
  return "zbb";
#else
  return "-";
#endif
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

}  // namespace

int main() {
#if defined(__mips__)
  // MIPS's capabilities are empty under qemu-user, and a probe that tried an instruction of a
  // later release would need a C library built without it.
  std::printf("untold: nothing here tells this processor's models apart\n");
  return 0;  // before the other probes, which then stay compiled and checked here too
#endif
  std::printf("hwcap %lx hwcap2 %lx cpuid ecx %x %s\n", getauxval(AT_HWCAP), getauxval(AT_HWCAP2),
              cpuid_ecx(), extension_probe());
  return 0;
}
