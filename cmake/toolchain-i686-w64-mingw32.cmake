# Cross-builds the native 32-bit Windows console program with Debian's mingw-w64 (i686).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(DELAY_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${DELAY_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DELAY_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${DELAY_MINGW_PREFIX}-windres)

# Look for libraries and headers in the cross root only, never on the host.
set(CMAKE_FIND_ROOT_PATH /usr/${DELAY_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest runs the Windows test programs through 32-bit Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
