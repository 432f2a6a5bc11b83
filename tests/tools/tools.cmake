# The tests of the project's own tools and of the files they write, in the build that runs the
# code checks.
# The two tools every contributor and CI run: the test command's verdict and choice of presets,
# and the set-up's package set for each kind of host.
add_test(NAME test_command COMMAND ${CMAKE_CURRENT_LIST_DIR}/test_command_test.sh
                                   ${PROJECT_SOURCE_DIR})
add_test(NAME setup_sets COMMAND ${CMAKE_CURRENT_LIST_DIR}/setup_sets_test.sh
                                 ${PROJECT_SOURCE_DIR})
# A row of hosts.tsv changed, and every reader following it.
add_test(NAME hosts_table COMMAND ${CMAKE_CURRENT_LIST_DIR}/hosts_table_test.sh ${PROJECT_SOURCE_DIR})
# Every reader of targets.tsv fails, naming the fault, on a broken table.
add_test(NAME broken_table COMMAND ${CMAKE_CURRENT_LIST_DIR}/broken_table_test.sh
                                   ${PROJECT_SOURCE_DIR})
add_test(NAME user_build COMMAND ${CMAKE_CURRENT_LIST_DIR}/user_build_test.sh
                                 ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/user-build
                                 $<TARGET_FILE:delay>)
# The README's commands as tools/try-fresh reads them, on a fixture; tools/build's word where
# tools are missing.
add_test(NAME readme_commands COMMAND ${CMAKE_CURRENT_LIST_DIR}/readme_commands_test.sh
                                      ${PROJECT_SOURCE_DIR})
# tools/verdict on CTest's own records of every kind.
add_test(NAME verdict COMMAND ${CMAKE_CURRENT_LIST_DIR}/verdict_test.sh ${PROJECT_SOURCE_DIR})
# tools/release with a stand-in cpack and CTest records of every kind.
add_test(NAME release_command COMMAND ${CMAKE_CURRENT_LIST_DIR}/release_test.sh
                                      ${PROJECT_SOURCE_DIR})
# The release date read from changelog tops of every kind, against GNU date.
add_test(NAME release_date COMMAND ${CMAKE_CURRENT_LIST_DIR}/release_date_test.sh
                                   ${PROJECT_SOURCE_DIR})
# Each row's processor is what a native configure on its architecture finds.
add_test(NAME native_spelling COMMAND ${CMAKE_COMMAND} -P
                                      ${CMAKE_CURRENT_LIST_DIR}/native_spelling_test.cmake)
# The guide's Layout names every folder.
add_test(NAME layout COMMAND ${CMAKE_CURRENT_LIST_DIR}/layout_test.sh ${PROJECT_SOURCE_DIR})
# What each preset means (its workflow, its JUnit record, -Werror, its start-up) and the
# tables' rows, read apart from their writer, whose --check fails on a file left stale.
add_test(NAME presets COMMAND ${DELAY_DEBIAN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/presets_test.py
                              ${PROJECT_SOURCE_DIR})
# The presets and tables written from targets.tsv match it: a hand edit fails.
add_test(NAME generated COMMAND ${DELAY_DEBIAN_PYTHON} ${PROJECT_SOURCE_DIR}/tools/write-from-targets
                                --check)
