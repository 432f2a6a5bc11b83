# Windows tests under Wine (the toolchain's emulator: 32-bit Wine for the 32-bit program, 64-bit
# Wine for the 64-bit ones), in a private prefix inside the build folder: set up once per test run,
# and at the end only that prefix's server is shut down. Where no Wine runs the program (hosts.tsv:
# x86 and x64 on an arm64 host, ARM64 on an x86 one), the processor emulator runs it, and the
# headers, resources and the rebuild are still checked.
# The architecture's own facts (its name, its floors) come from cmake/toolchain-windows.cmake.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(wine_arch win64)
  set(wine_bits 64)
else()
  set(wine_arch win32)
  set(wine_bits 32)
endif()
if(DELAY_WINE_HOST AND NOT DELAY_RUNNER)
  message(FATAL_ERROR "The Windows tests need ${DELAY_WINE} on this ${CMAKE_HOST_SYSTEM_PROCESSOR} "
                      "machine, and it was not found: tools/setup test installs it")
endif()
# The launcher starts delay.exe with exact command lines, which `wine delay.exe ...` cannot
# pass; the oracle compares our splitting of them with the C runtime's own. Test-only, in no
# release file, and like delay.exe on no C runtime, so that they build for every architecture:
# here too where no Wine runs them.
add_executable(delay_launcher windows/launcher.cpp)
add_executable(delay_command_line_oracle windows/command_line_oracle.cpp)
target_link_libraries(delay_command_line_oracle PRIVATE delay_core)
delay_windows_imports(delay_command_line_oracle ${CMAKE_CURRENT_LIST_DIR}/kernel32.def
                      ${CMAKE_CURRENT_LIST_DIR}/msvcrt.def)
delay_windows_imports(delay_launcher ${CMAKE_CURRENT_LIST_DIR}/kernel32.def)
foreach(program delay_launcher delay_command_line_oracle)
  target_link_libraries(${program} PRIVATE delay_flags delay_windows_command_line)
  delay_windows_freestanding(${program})
  # The compiler's helpers, for 64-bit division on x86 (ARM64 divides in hardware, and Debian
  # has no helper library for it).
  if(NOT DELAY_WINDOWS_NO_RUNTIME)
    target_link_libraries(${program} PRIVATE gcc)
  endif()
endforeach()
delay_windows_entry(delay_launcher launcher_start)
delay_windows_entry(delay_command_line_oracle oracle_start)

if(DELAY_RUNNER)
  find_program(DELAY_WINESERVER NAMES wineserver${wine_bits} wineserver
               PATHS /usr/lib/wine /usr/lib/i386-linux-gnu/wine NO_DEFAULT_PATH REQUIRED)
  set(prefix ${CMAKE_BINARY_DIR}/wineprefix)
  # Without the .NET and HTML engines that it would otherwise offer to download, and with Wine's
  # own diagnostics off so that only the program's output reaches the tests.
  set(wine_environment WINEPREFIX=${prefix} WINEARCH=${wine_arch} "WINEDLLOVERRIDES=mscoree,mshtml="
                       WINEDEBUG=-all)

  foreach(action setup cleanup)
    add_test(NAME wine_prefix_${action} COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine_prefix.sh ${action}
                                                ${DELAY_RUNNER} ${DELAY_WINESERVER})
  endforeach()
  set_tests_properties(wine_prefix_setup PROPERTIES FIXTURES_SETUP wine)
  set_tests_properties(wine_prefix_cleanup PROPERTIES FIXTURES_CLEANUP wine)

  set(command_lines_test ${DELAY_DEBIAN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/command_lines_test.py)
  add_test(NAME wine_command_lines COMMAND ${command_lines_test} table ${DELAY_RUNNER}
                                           $<TARGET_FILE:delay_launcher> $<TARGET_FILE:delay>
                                           ${PROJECT_SOURCE_DIR}/README.md)
  add_test(NAME wine_command_line_oracle
           COMMAND ${command_lines_test} oracle ${DELAY_RUNNER} $<TARGET_FILE:delay_launcher>
                   $<TARGET_FILE:delay_command_line_oracle>)
  add_test(NAME doc_rules COMMAND ${doc_rules} ${command_lines_test} documented ${DELAY_RUNNER}
                                  $<TARGET_FILE:delay_launcher> $<TARGET_FILE:delay>)
  # Only Wine's internal error is tried again.
  add_test(NAME wine_launcher_refused COMMAND ${command_lines_test} refused ${DELAY_RUNNER}
                                              $<TARGET_FILE:delay_launcher>
                                              ${CMAKE_CURRENT_BINARY_DIR}/no-such-program.exe)
  set(wine_tests wine_command_lines wine_command_line_oracle doc_rules wine_launcher_refused)
  if(TEST unit)
    list(APPEND wine_tests unit)
  endif()

  set_tests_properties(wine_prefix_setup wine_prefix_cleanup ${wine_tests} PROPERTIES
                       ENVIRONMENT "${wine_environment}")
  # One test at a time in the prefix: its wineserver and start-up are shared.
  set_tests_properties(${wine_tests} PROPERTIES FIXTURES_REQUIRED wine RESOURCE_LOCK wineprefix)
endif()

# The image in a processor emulator with KERNEL32 as stubs, on every host: the start-up's table and
# the docs' rules, at its ImageBase and relocated, with nothing mapped past the command line.
set(emulator_test ${DELAY_DEBIAN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/pe_emulator_test.py)
add_test(NAME emulated_command_lines COMMAND ${emulator_test} table $<TARGET_FILE:delay>
                                             ${PROJECT_SOURCE_DIR}/README.md)
add_test(NAME emulated_doc_rules COMMAND ${doc_rules} ${emulator_test} documented
                                         $<TARGET_FILE:delay>)

# Each rule of the calling convention that the emulator holds every call to, broken by a fixture
# of a few instructions: one program per fixture, the fixtures' names the test's own.
set(convention_test ${DELAY_DEBIAN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/convention_rules_test.py)
execute_process(COMMAND ${convention_test} --fixtures ${DELAY_WINDOWS_NAME}
                OUTPUT_VARIABLE fixtures OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/convention_rules_test.py)
set(fixture_programs "")
foreach(fixture IN LISTS fixtures)
  set(program delay_convention_${fixture})
  add_executable(${program} ${CMAKE_CURRENT_LIST_DIR}/conventions/${DELAY_WINDOWS_NAME}.cpp)
  target_compile_definitions(${program} PRIVATE FIXTURE_${fixture})
  set_target_properties(${program} PROPERTIES OUTPUT_NAME ${fixture} RUNTIME_OUTPUT_DIRECTORY
                                              ${CMAKE_CURRENT_BINARY_DIR}/conventions)
  delay_windows_imports(${program} ${CMAKE_CURRENT_LIST_DIR}/kernel32.def)
  delay_windows_entry(${program} fixture_start)
  list(APPEND fixture_programs ${program})
endforeach()
add_test(NAME emulator_rules COMMAND ${convention_test} ${DELAY_WINDOWS_NAME}
                                     ${CMAKE_CURRENT_BINARY_DIR}/conventions)

# Read from the image's own format, and its code disassembled: no tool's printed layout.
# The architecture's name and machine as the toolchain file states them; its floor as the docs do.
add_test(NAME pe_headers COMMAND ${DELAY_DEBIAN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/pe_headers_test.py
                                 $<TARGET_FILE:delay> ${DELAY_WINDOWS_NAME} ${DELAY_WINDOWS_MACHINE}
                                 ${PROJECT_SOURCE_DIR}/README.md
                                 ${PROJECT_SOURCE_DIR}/doc/delay.1)
add_test(NAME instruction_set
         COMMAND ${DELAY_DEBIAN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/instruction_set_test.py
                 $<TARGET_FILE:delay> ${DELAY_WINDOWS_INSTRUCTIONS})

find_program(DELAY_EXIFTOOL exiftool REQUIRED)
find_program(DELAY_WRESTOOL wrestool REQUIRED)
add_test(NAME resources
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/resources_test.sh $<TARGET_FILE:delay> ${PROJECT_VERSION}
                 ${PROJECT_DESCRIPTION} ${DELAY_VENDOR} ${DELAY_COPYRIGHT} ${DELAY_DEBIAN_PYTHON})
