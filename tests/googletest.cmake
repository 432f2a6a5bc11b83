# GoogleTest from Debian: the installed package natively, its sources for a cross build, compiled
# without warnings: they are GoogleTest's and its compiler's own (a known false -Wrestrict in GCC
# 12's string code), not ours.
if(CMAKE_CROSSCOMPILING)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  target_compile_options(gtest PRIVATE -w -O0)
  target_compile_options(gtest_main PRIVATE -w -O0)
else()
  find_package(GTest REQUIRED)
endif()

# The GoogleTest programs check the program (built as released), not themselves: unoptimised,
# they and GoogleTest build in half the time, which is most of a cross target's build.
add_library(delay_test_program INTERFACE)
target_compile_options(delay_test_program INTERFACE -O0)
target_link_libraries(delay_test_program INTERFACE delay_flags GTest::gtest_main)
# A cross build's test programs need nothing from this host, like the binary under test, so that
# they start wherever it does: natively (cmake/native_run.cmake), under qemu-user or Wine.
if(CMAKE_CROSSCOMPILING)
  target_link_options(delay_test_program INTERFACE -static)
endif()
