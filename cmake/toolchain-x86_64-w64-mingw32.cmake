# Cross-builds the 64-bit Windows console program with Debian's mingw-w64 (x86-64).
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(DELAY_MINGW_PREFIX x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/cross-mingw.cmake)

# CTest runs the Windows test programs through 64-bit Wine's own loader.
find_program(DELAY_WINE64 wine64 PATHS /usr/lib/wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${DELAY_WINE64})
