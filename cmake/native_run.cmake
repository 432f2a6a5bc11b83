# A Linux cross build whose programs this machine's kernel runs itself (its own processor, i386
# on x86-64, 32-bit ARM on an arm64 processor that has it) is tested natively, with no emulator
# between the tests and that kernel; qemu-user stays the runner only where the kernel cannot run
# them. The kernel decides, not a list: a static probe built for the target is run here. The
# native_run test (tests/linux/native_run_test.sh) checks the decision against the built program itself.
if(CMAKE_CROSSCOMPILING_EMULATOR AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(probe_dir ${CMAKE_BINARY_DIR}/native-run-probe)
  file(WRITE ${probe_dir}/probe.cpp "int main() { return 0; }\n")
  try_compile(probe_built ${probe_dir}/build ${probe_dir}/probe.cpp LINK_OPTIONS -static
              COPY_FILE ${probe_dir}/probe)
  set(probe_status "not built")
  if(probe_built)
    execute_process(COMMAND ${probe_dir}/probe RESULT_VARIABLE probe_status OUTPUT_QUIET
                    ERROR_QUIET)
  endif()
  if(probe_status STREQUAL "0")
    message(STATUS "This machine's kernel runs ${CMAKE_SYSTEM_PROCESSOR} programs: testing natively")
    set(CMAKE_CROSSCOMPILING_EMULATOR "")
  endif()
endif()
