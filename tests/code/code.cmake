# The checks careful engineers run, as tests: formatting and shellcheck over the whole tree, and
# clang-tidy over what this build compiles.
if(DELAY_CODE_CHECKS)
  find_program(DELAY_CLANG_FORMAT clang-format REQUIRED)
  find_program(DELAY_SHELLCHECK shellcheck REQUIRED)
  add_test(NAME format COMMAND ${CMAKE_CURRENT_LIST_DIR}/format_test.sh ${DELAY_CLANG_FORMAT}
                               ${PROJECT_SOURCE_DIR})
  add_test(NAME shellcheck COMMAND ${CMAKE_CURRENT_LIST_DIR}/shellcheck_test.sh
                                   ${DELAY_SHELLCHECK} ${PROJECT_SOURCE_DIR})
endif()

if(DELAY_TIDY)
  find_program(DELAY_CLANG_TIDY clang-tidy REQUIRED)
  find_program(DELAY_RUN_CLANG_TIDY run-clang-tidy REQUIRED)
  add_test(NAME tidy COMMAND ${CMAKE_CURRENT_LIST_DIR}/tidy_test.sh ${DELAY_RUN_CLANG_TIDY}
                             ${DELAY_CLANG_TIDY} ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR})
endif()
