# Cross-builds the native 32-bit Windows console program with Debian's mingw-w64 (i686).
set(CMAKE_SYSTEM_PROCESSOR x86)
set(DELAY_MINGW_PREFIX i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/cross-mingw.cmake)

# CTest runs the Windows test programs through 32-bit Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
