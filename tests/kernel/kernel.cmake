# The checks on a real kernel of the binary's own architecture, built static for the same
# target: run directly where this machine's kernel runs the binary, and otherwise as the first
# process of a boot of Debian's own kernel for it (the row's boot_* and kernel_* fields, targets.tsv) under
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

# The entry stub's own test goes along where the build has our start-up.
set(stub_contract "")
if(TARGET delay_stub_contract)
  set(stub_contract $<TARGET_FILE:delay_stub_contract>)
endif()

if(NOT DELAY_RUNNER)
  add_test(NAME own_kernel COMMAND delay_kernel_checks $<TARGET_FILE:delay>
                                   $<TARGET_FILE:delay_refuse_calls> ${stub_contract})
  # The trace of the refused forms, natively only: under qemu-user a filter would judge the
  # emulator's calls.
  add_test(NAME refused_waits COMMAND delay_process_test --gtest_filter=Refusals/*)
  get_test_property(process ENVIRONMENT process_environment)
  set_tests_properties(refused_waits PROPERTIES ENVIRONMENT "${process_environment}")
  set_property(TEST refused_waits APPEND PROPERTY ENVIRONMENT
                                                  DELAY_REFUSE_CALLS=$<TARGET_FILE:delay_refuse_calls>)
elseif(DELAY_ROW_boot_qemu)
  if(DEFINED ENV{XDG_CACHE_HOME})
    set(cache_home $ENV{XDG_CACHE_HOME})
  else()
    set(cache_home $ENV{HOME}/.cache)
  endif()
  set(DELAY_KERNEL_CACHE ${cache_home}/delay/kernels CACHE PATH
      "Where the test boots keep Debian's kernels between runs.")
  set(machine ${DELAY_ROW_boot_qemu})
  separate_arguments(machine_options UNIX_COMMAND "${DELAY_ROW_boot_options}")
  find_program(DELAY_QEMU_SYSTEM_${machine} ${machine} REQUIRED)
  add_test(NAME own_kernel
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/kernel/boot_test.sh ${DELAY_KERNEL_CACHE}
                   ${DELAY_ROW_kernel_arch} ${DELAY_ROW_kernel_package} ${DELAY_ROW_console}
                   $<TARGET_FILE:delay_kernel_checks> $<TARGET_FILE:delay>
                   $<TARGET_FILE:delay_refuse_calls> ${stub_contract} --
                   ${DELAY_QEMU_SYSTEM_${machine}} ${machine_options})
  set_tests_properties(own_kernel PROPERTIES TIMEOUT 900)
else()
  delay_test_not_run(refused_waits "a seccomp filter under qemu-user judges the emulator's calls; \
own_kernel checks the refused waits on the target's kernel")
  delay_test_not_run(own_kernel "no kernel of its own to boot for ${CMAKE_SYSTEM_PROCESSOR} \
here, and this machine cannot run it natively")
endif()
