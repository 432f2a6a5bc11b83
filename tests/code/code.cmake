# The checks careful engineers run, as tests: formatting and shellcheck over the whole tree, the
# project's own tools, the files written from targets.tsv, and clang-tidy over what this build
# compiles.
if(DELAY_CODE_CHECKS)
  find_program(DELAY_CLANG_FORMAT clang-format REQUIRED)
  find_program(DELAY_SHELLCHECK shellcheck REQUIRED)
  add_test(NAME format COMMAND ${CMAKE_CURRENT_LIST_DIR}/format_test.sh ${DELAY_CLANG_FORMAT}
                               ${PROJECT_SOURCE_DIR})
  add_test(NAME shellcheck COMMAND ${CMAKE_CURRENT_LIST_DIR}/shellcheck_test.sh
                                   ${DELAY_SHELLCHECK} ${PROJECT_SOURCE_DIR})
  # The two tools every contributor and CI run: the test command's verdict and choice of presets,
  # and the set-up's package set for each kind of host.
  add_test(NAME test_command COMMAND ${PROJECT_SOURCE_DIR}/tests/tools/test_command_test.sh
                                     ${PROJECT_SOURCE_DIR})
  add_test(NAME setup_sets COMMAND ${PROJECT_SOURCE_DIR}/tests/tools/setup_sets_test.sh
                                   ${PROJECT_SOURCE_DIR})
  # Every reader of targets.tsv fails, naming the fault, on a broken table.
  add_test(NAME broken_table COMMAND ${PROJECT_SOURCE_DIR}/tests/tools/broken_table_test.sh
                                     ${PROJECT_SOURCE_DIR})
  add_test(NAME user_build COMMAND ${PROJECT_SOURCE_DIR}/tests/tools/user_build_test.sh
                                   ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/user-build
                                   $<TARGET_FILE:delay>)
  # The README's commands as tools/try-fresh reads them, on a fixture; tools/build's word where
  # tools are missing.
  add_test(NAME readme_commands COMMAND ${PROJECT_SOURCE_DIR}/tests/tools/readme_commands_test.sh
                                        ${PROJECT_SOURCE_DIR})
  # tools/release with a stand-in cpack and CTest records of every kind.
  add_test(NAME release_command COMMAND ${PROJECT_SOURCE_DIR}/tests/tools/release_test.sh
                                        ${PROJECT_SOURCE_DIR})
  # The release date read from changelog tops of every kind, against GNU date.
  add_test(NAME release_date COMMAND ${PROJECT_SOURCE_DIR}/tests/tools/release_date_test.sh
                                     ${PROJECT_SOURCE_DIR})
  # The kernel fetch refuses an index that the archive keyring does not sign, on each path.
  add_test(NAME kernel_keyring COMMAND ${PROJECT_SOURCE_DIR}/tests/kernel/fetch_keyring_test.sh)
  # Each row's processor is what a native configure on its architecture finds.
  add_test(NAME native_spelling COMMAND ${CMAKE_COMMAND} -P
                                        ${PROJECT_SOURCE_DIR}/tests/tools/native_spelling_test.cmake)
  # The guide's Layout names every folder.
  add_test(NAME layout COMMAND ${PROJECT_SOURCE_DIR}/tests/tools/layout_test.sh ${PROJECT_SOURCE_DIR})
  # What each preset means (its workflow, its JUnit record, -Werror, its start-up) and the
  # tables' rows, read apart from their writer, whose --check fails on a file left stale.
  add_test(NAME presets COMMAND ${DELAY_DEBIAN_PYTHON} ${PROJECT_SOURCE_DIR}/tests/tools/presets_test.py
                                ${PROJECT_SOURCE_DIR})
  # The presets and tables written from targets.tsv match it: a hand edit fails.
  add_test(NAME generated COMMAND ${DELAY_DEBIAN_PYTHON} ${PROJECT_SOURCE_DIR}/tools/write-from-targets
                                  --check)
  # The man page names the version that the project declares and the changelog's release date.
  add_test(NAME man_page_version_and_date
           COMMAND grep -q "^\\.TH DELAY 1 ${DELAY_RELEASE_DATE} \"delay ${PROJECT_VERSION}\""
                   ${PROJECT_SOURCE_DIR}/doc/delay.1)
endif()

if(DELAY_TIDY)
  find_program(DELAY_CLANG_TIDY clang-tidy REQUIRED)
  find_program(DELAY_RUN_CLANG_TIDY run-clang-tidy REQUIRED)
  add_test(NAME tidy COMMAND ${CMAKE_CURRENT_LIST_DIR}/tidy_test.sh ${DELAY_RUN_CLANG_TIDY}
                             ${DELAY_CLANG_TIDY} ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR})
endif()
