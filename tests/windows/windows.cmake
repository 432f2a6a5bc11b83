# Windows tests under 32-bit Wine, in a private prefix inside the build folder: set up once per
# test run, and at the end only that prefix's server is shut down.
find_program(DELAY_WINE wine REQUIRED)
find_program(DELAY_WINESERVER NAMES wineserver wineserver32
             PATHS /usr/lib/wine /usr/lib/i386-linux-gnu/wine REQUIRED)
set(prefix ${CMAKE_BINARY_DIR}/wineprefix)
# 32-bit, without the .NET and HTML engines that it would otherwise offer to download, and with
# Wine's own diagnostics off so that only the program's output reaches the tests.
set(wine_environment WINEPREFIX=${prefix} WINEARCH=win32 "WINEDLLOVERRIDES=mscoree,mshtml="
                     WINEDEBUG=-all)

foreach(action setup cleanup)
  add_test(NAME wine_prefix_${action} COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine_prefix.sh ${action}
                                              ${DELAY_WINE} ${DELAY_WINESERVER})
endforeach()
set_tests_properties(wine_prefix_setup PROPERTIES FIXTURES_SETUP wine)
set_tests_properties(wine_prefix_cleanup PROPERTIES FIXTURES_CLEANUP wine)

add_test(NAME wine_sleep_calls
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/sleep_calls_test.sh ${DELAY_WINE} $<TARGET_FILE:delay>)

set_tests_properties(wine_prefix_setup wine_prefix_cleanup wine_sleep_calls unit PROPERTIES
                     ENVIRONMENT "${wine_environment}")
set_tests_properties(wine_sleep_calls unit PROPERTIES FIXTURES_REQUIRED wine)

find_program(DELAY_OBJDUMP ${DELAY_MINGW_PREFIX}-objdump REQUIRED)
add_test(NAME pe_headers
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/pe_headers_test.sh ${DELAY_OBJDUMP} $<TARGET_FILE:delay>)
