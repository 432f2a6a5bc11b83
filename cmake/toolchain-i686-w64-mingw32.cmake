# Cross-builds the native 32-bit Windows console program with Debian's mingw-w64 (i686).
set(CMAKE_SYSTEM_PROCESSOR x86)
set(DELAY_MINGW_PREFIX i686-w64-mingw32)
# The tests run through 32-bit Wine, on an x86 processor of either width.
set(DELAY_WINE wine)
set(DELAY_WINE_HOSTS x86_64 amd64 AMD64 i386 i486 i586 i686)
include(${CMAKE_CURRENT_LIST_DIR}/cross-mingw.cmake)
