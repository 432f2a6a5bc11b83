# The checks on a real kernel of the binary's own architecture, built static for the same
# target: run directly where this machine's kernel runs the binary, and otherwise as the first
# process of a boot of Debian's own kernel for it (DELAY_BOOT_*, from the toolchain file) under
# qemu-system. Under qemu-user they would see the emulator's translation, not a kernel's.
# refuse_calls runs a program with some of its calls refused by a seccomp filter, for these checks
# and for the trace test.
add_executable(delay_kernel_checks kernel/kernel_checks.cpp child_process.cpp)
target_include_directories(delay_kernel_checks PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
add_executable(delay_refuse_calls kernel/refuse_calls.cpp)
foreach(program delay_kernel_checks delay_refuse_calls)
  target_link_libraries(${program} PRIVATE delay_flags)
  target_link_options(${program} PRIVATE -static)
endforeach()

if(NOT DELAY_RUNNER)
  add_test(NAME own_kernel COMMAND delay_kernel_checks $<TARGET_FILE:delay>
                                   $<TARGET_FILE:delay_refuse_calls>)
  set_property(TEST process APPEND PROPERTY ENVIRONMENT
                                            DELAY_REFUSE_CALLS=$<TARGET_FILE:delay_refuse_calls>)
elseif(DELAY_BOOT_MACHINE)
  if(DEFINED ENV{XDG_CACHE_HOME})
    set(cache_home $ENV{XDG_CACHE_HOME})
  else()
    set(cache_home $ENV{HOME}/.cache)
  endif()
  set(DELAY_KERNEL_CACHE ${cache_home}/delay/kernels CACHE PATH
      "Where the test boots keep Debian's kernels between runs.")
  set(machine_options ${DELAY_BOOT_MACHINE})
  list(POP_FRONT machine_options machine)
  find_program(DELAY_QEMU_SYSTEM_${machine} ${machine} REQUIRED)
  list(GET DELAY_BOOT_KERNEL 0 kernel_arch)
  list(GET DELAY_BOOT_KERNEL 1 kernel_package)
  add_test(NAME own_kernel
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/kernel/boot_test.sh ${DELAY_KERNEL_CACHE}
                   ${kernel_arch} ${kernel_package} ${DELAY_BOOT_CONSOLE}
                   $<TARGET_FILE:delay_kernel_checks> $<TARGET_FILE:delay>
                   $<TARGET_FILE:delay_refuse_calls> --
                   ${DELAY_QEMU_SYSTEM_${machine}} ${machine_options})
  set_tests_properties(own_kernel PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
else()
  delay_test_not_run(own_kernel "no kernel of its own to boot for ${CMAKE_SYSTEM_PROCESSOR} \
here, and this machine cannot run it natively")
endif()
