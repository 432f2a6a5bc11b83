# Cross-builds the 64-bit Windows console program with Debian's mingw-w64 (x86-64).
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(DELAY_MINGW_PREFIX x86_64-w64-mingw32)
# The tests run through 64-bit Wine's own loader, which runs only on an x86-64 processor.
set(DELAY_WINE wine64)
set(DELAY_WINE_HOSTS x86_64 amd64 AMD64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-mingw.cmake)
