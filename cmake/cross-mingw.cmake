# What both Windows builds share: Debian's mingw-w64 compilers for DELAY_MINGW_PREFIX, searched in
# the cross root only, and the posix-thread flavour, whose std::mutex GoogleTest needs (delay.exe
# links no runtime at all: cmake/platform.cmake).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${DELAY_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DELAY_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${DELAY_MINGW_PREFIX}-windres)

# Look for libraries and headers in the cross root only, never on the host.
set(CMAKE_FIND_ROOT_PATH /usr/${DELAY_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Wine (DELAY_WINE) runs the test programs as CTest's emulator where this machine's processor
# runs Windows programs of this kind (DELAY_WINE_HOSTS); elsewhere the programs are built and
# checked without being run, and the tests that need Wine say so. The program alone builds
# without Wine; its tests fail to configure where Wine should run them and is missing.
if(CMAKE_HOST_SYSTEM_PROCESSOR IN_LIST DELAY_WINE_HOSTS)
  set(DELAY_WINE_HOST ON)
  find_program(DELAY_WINE_PROGRAM ${DELAY_WINE} PATHS /usr/lib/wine)
  if(DELAY_WINE_PROGRAM)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${DELAY_WINE_PROGRAM})
  endif()
endif()
