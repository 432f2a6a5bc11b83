# The checker (checker.cpp), one program built static for the target and run three ways: natively
# where this machine's kernel runs the binary; under qemu-user otherwise (`checker`); and as the
# first process of a boot of Debian's own kernel for the target (the row's boot_* and kernel_*
# fields, targets.tsv) under qemu-system (`own_kernel`), since qemu-user translates the calls onto
# this machine's kernel. refuse_calls runs a program with some of its calls refused by a seccomp
# filter, for the checker and for the trace of the refused waits.
add_executable(delay_checker checker/checker.cpp checker/child_process.cpp)
# Its plan (checker/plan.tsv), built in; plan_check.py holds each way's run to the same file.
set(checker_plan ${CMAKE_CURRENT_SOURCE_DIR}/checker/plan.tsv)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${checker_plan})
file(READ ${checker_plan} plan_text)
if(DELAY_OWN_STARTUP)
  set(checker_build "own start-up")
else()
  set(checker_build "libc")
endif()
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/checker_plan/checker_plan.h
     "#pragma once\n// Written by tests/checker/checker.cmake from plan.tsv.\n"
     "inline constexpr const char kCheckerPlan[] = R\"plan(${plan_text})plan\";\n"
     "inline constexpr const char kCheckerBuild[] = \"${checker_build}\";\n")
target_include_directories(delay_checker PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/checker_plan)
set(plan_check ${DELAY_DEBIAN_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/checker/plan_check.py
               ${checker_plan})
# Its rules, each broken by a made-up run: once, in the build that runs the code checks.
if(DELAY_CODE_CHECKS)
  add_test(NAME plan_check COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/checker/plan_check_test.sh
                                   ${DELAY_DEBIAN_PYTHON}
                                   ${CMAKE_CURRENT_SOURCE_DIR}/checker/plan_check.py)
endif()
add_executable(delay_refuse_calls checker/refuse_calls.cpp)
foreach(program delay_checker delay_refuse_calls)
  target_link_libraries(${program} PRIVATE delay_flags)
  target_link_options(${program} PRIVATE -static)
endforeach()

# The arch file's contract, with a linux_start of the tests' own in place of the program's.
set(arch_contract "")
if(DELAY_OWN_STARTUP)
  add_executable(delay_arch_contract checker/arch_contract.cpp)
  target_include_directories(delay_arch_contract PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/linux)
  target_link_libraries(delay_arch_contract PRIVATE delay_linux_arch delay_flags)
  target_compile_definitions(delay_arch_contract PRIVATE
                             DELAY_STACK_ALIGNMENT=${DELAY_ROW_stack_align}
                             DELAY_CALL_FRAME=${DELAY_ROW_call_frame})
  set(arch_contract $<TARGET_FILE:delay_arch_contract>)
endif()

# Under the emulator CTest starts the checker through it, and the checker starts the binary
# through the binary's own runner.
set(checker $<TARGET_FILE:delay_checker>)
set(way native)
if(DELAY_RUNNER)
  set(checker ${DELAY_TEST_RUNNER} $<TARGET_FILE:delay_checker> --runner ${DELAY_RUNNER})
  set(way qemu-user)
endif()
set(checker_command ${plan_check} ${way} ${checker_build} -- ${checker} $<TARGET_FILE:delay>
                    $<TARGET_FILE:delay_refuse_calls> ${arch_contract})
add_test(NAME checker COMMAND ${checker_command})
# Its verdict on a busy core, once, natively in the build that runs the code checks.
if(DELAY_CODE_CHECKS AND NOT DELAY_RUNNER)
  add_test(NAME checker_busy COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/checker/busy_core_test.sh
                                     ${checker_command})
endif()

if(NOT DELAY_RUNNER)
  # The trace of the refused forms, natively only: under qemu-user a filter would judge the
  # emulator's calls.
  delay_test(refused_waits COMMAND ${trace_test} --gtest_filter=Refusals/* ${trace_options}
                                   $<TARGET_FILE:delay> $<TARGET_FILE:delay_refuse_calls>)
elseif(NOT own_kernel IN_LIST DELAY_HOST_MAY_NOT_RUN)
  # Where hosts.tsv leaves it not run (a row with no kernel to boot), nothing is looked for.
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
  # The console's lines, held to the plan's own-kernel column.
  add_test(NAME own_kernel
           COMMAND ${plan_check} own-kernel ${checker_build} --
                   ${CMAKE_CURRENT_SOURCE_DIR}/kernel/boot_test.sh ${DELAY_KERNEL_CACHE}
                   ${DELAY_ROW_kernel_arch} ${DELAY_ROW_kernel_package}
                   "${DELAY_ROW_kernel_release}" ${DELAY_ROW_console}
                   $<TARGET_FILE:delay_checker> $<TARGET_FILE:delay>
                   $<TARGET_FILE:delay_refuse_calls> ${arch_contract} --
                   ${DELAY_QEMU_SYSTEM_${machine}} ${machine_options})
  set_tests_properties(own_kernel PROPERTIES TIMEOUT 900)
endif()
