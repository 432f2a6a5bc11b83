# The Linux binaries' own checks: where they run, their ELF headers, and the processor model
# that qemu-user runs them on.
# A Linux cross build: natively where this kernel runs the program, else under the emulator.
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  add_test(NAME native_run COMMAND ${CMAKE_CURRENT_LIST_DIR}/native_run_test.sh
                                   $<TARGET_FILE:delay> ${DELAY_RUNNER})
endif()

if((DELAY_STATIC OR DELAY_OWN_STARTUP) AND NOT WIN32)
  set(arm_baseline "")
  if(DELAY_ROW_arm_baseline)
    set(arm_baseline --arm-baseline ${DELAY_ROW_arm_baseline})
  endif()
  # The row's call frame, held to the minimal frame of the ABI that the binary says it is of.
  set(call_frame "")
  if(NOT "${DELAY_ROW_call_frame}" STREQUAL "")
    set(call_frame --call-frame ${DELAY_ROW_call_frame})
  endif()
  add_test(NAME elf_headers
           COMMAND ${DELAY_DEBIAN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/elf_headers_test.py
                   $<TARGET_FILE:delay> $<$<BOOL:${DELAY_OWN_STARTUP}>:--own-startup>
                   ${arm_baseline} ${call_frame})
endif()

# An emulated processor of the target's own baseline for delay, so that an instruction it lacks
# fails; the probe, run as delay is, shows that the model is in effect. The test programs run on
# qemu's default model (tests/CMakeLists.txt says why), whatever the caller's environment holds.
# A row with no model (targets.tsv says why) has hosts.tsv leave it not run.
if(DELAY_RUNNER AND DELAY_ROW_qemu_cpu)
  add_executable(delay_cpu_probe ${CMAKE_CURRENT_LIST_DIR}/cpu_probe.cpp)
  target_include_directories(delay_cpu_probe PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(delay_cpu_probe PRIVATE delay_linux_arch delay_flags)
  delay_test(qemu_cpu COMMAND ${CMAKE_CURRENT_LIST_DIR}/qemu_cpu_test.sh ${DELAY_ROW_qemu_cpu}
                                 ${DELAY_RUNNER} ${DELAY_TEST_RUNNER}
                                 $<TARGET_FILE:delay_cpu_probe> $<TARGET_FILE:delay>)
  # A processor whose models the probe cannot tell apart (MIPS) is a skip, never a pass.
  if(TEST qemu_cpu)
    set_tests_properties(qemu_cpu PROPERTIES SKIP_RETURN_CODE 77)
  endif()
endif()
if(DELAY_RUNNER)
  get_property(all_tests DIRECTORY PROPERTY TESTS)
  set_property(TEST ${all_tests} APPEND PROPERTY ENVIRONMENT_MODIFICATION QEMU_CPU=unset:)
endif()
