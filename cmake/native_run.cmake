# A cross build whose programs this machine's own kernel runs (its own processor, i386 on x86-64,
# 32-bit ARM on arm64) is tested natively, with no emulator between the tests and that kernel;
# qemu-user stays the runner only where the kernel cannot run them.
set(compatible_targets "x86_64:i686" "aarch64:arm")
if(CMAKE_CROSSCOMPILING_EMULATOR AND CMAKE_SYSTEM_NAME STREQUAL "Linux"
   AND (CMAKE_HOST_SYSTEM_PROCESSOR STREQUAL CMAKE_SYSTEM_PROCESSOR
        OR "${CMAKE_HOST_SYSTEM_PROCESSOR}:${CMAKE_SYSTEM_PROCESSOR}" IN_LIST compatible_targets))
  set(probe_dir ${CMAKE_BINARY_DIR}/native-run-probe)
  file(WRITE ${probe_dir}/probe.cpp "int main() { return 0; }\n")
  try_compile(probe_built ${probe_dir}/build ${probe_dir}/probe.cpp LINK_OPTIONS -static
              COPY_FILE ${probe_dir}/probe)
  if(probe_built)
    execute_process(COMMAND ${probe_dir}/probe RESULT_VARIABLE probe_status OUTPUT_QUIET
                    ERROR_QUIET)
  endif()
  if(probe_built AND probe_status STREQUAL "0")
    message(STATUS "This machine's kernel runs ${CMAKE_SYSTEM_PROCESSOR} programs: testing natively")
    set(CMAKE_CROSSCOMPILING_EMULATOR "")
  elseif(NOT CMAKE_SYSTEM_PROCESSOR STREQUAL "arm")
    # Its own processor and i386 on x86-64 every such kernel runs (32-bit ARM only some arm64
    # processors do): a probe that failed there is a fault, which must not pass as a skip.
    string(CONCAT DELAY_NATIVE_MISSED "the kernel of this machine must run "
                  "${CMAKE_SYSTEM_PROCESSOR} programs, but the static probe did not (built: "
                  "${probe_built}, status: ${probe_status}), so the tests ran under qemu-user")
  endif()
endif()
