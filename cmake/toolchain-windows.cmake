# Cross-builds the Windows console program for DELAY_WINDOWS_ARCH (i686, x86_64 or aarch64), with
# DELAY_WINDOWS_COMPILER: gcc, Debian's mingw-w64 (the released x86 and x64 programs), or clang
# with lld on mingw-w64's headers and, for the test programs, its GCC's C++ library (aarch64 has
# only clang: Debian has no C runtime for it, and delay.exe needs none). Searched in the cross root
# only.
foreach(setting DELAY_WINDOWS_ARCH DELAY_WINDOWS_COMPILER)
  if(NOT ${setting})
    message(FATAL_ERROR "cmake/toolchain-windows.cmake needs -D${setting}")
  endif()
endforeach()
# try_compile reads this file again, in a project of its own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DELAY_WINDOWS_ARCH DELAY_WINDOWS_COMPILER)
set(CMAKE_SYSTEM_NAME Windows)
set(triple ${DELAY_WINDOWS_ARCH}-w64-mingw32)
# Each architecture's facts, written here once: the processor as Windows names it; the name of
# its release zip and README part (DELAY_WINDOWS_NAME); its PE machine (DELAY_WINDOWS_MACHINE,
# IMAGE_FILE_MACHINE_'s name); the lowest Windows version its loader
# takes (DELAY_WINDOWS_VERSION: 95 and NT 4.0; XP x64; the lowest that Microsoft's linker writes
# for ARM64); its compiler's floor and the instruction_set test's (the oldest processor its
# systems ran on); the Wine that runs the tests (the hosts it runs on are hosts.tsv's); and where
# Debian has no C runtime for it (DELAY_WINDOWS_NO_RUNTIME: clang alone builds it, and no unit
# test), the machine llvm-dlltool makes its import libraries for.
if(DELAY_WINDOWS_ARCH STREQUAL "i686")
  set(CMAKE_SYSTEM_PROCESSOR x86)
  set(DELAY_WINDOWS_NAME x86)
  set(DELAY_WINDOWS_MACHINE I386)
  set(DELAY_WINDOWS_VERSION 4 0)
  # Debian's compiler would use the Pentium Pro's CMOV.
  set(DELAY_WINDOWS_MARCH -march=i386 -mtune=generic)
  set(DELAY_WINDOWS_INSTRUCTIONS 386)
  set(DELAY_WINE wine)
elseif(DELAY_WINDOWS_ARCH STREQUAL "x86_64")
  set(CMAKE_SYSTEM_PROCESSOR AMD64)
  set(DELAY_WINDOWS_NAME x64)
  set(DELAY_WINDOWS_MACHINE AMD64)
  set(DELAY_WINDOWS_VERSION 5 2)
  set(DELAY_WINDOWS_MARCH "")
  set(DELAY_WINDOWS_INSTRUCTIONS x86-64)
  # 64-bit Wine's own loader, which runs only on an x86-64 processor.
  set(DELAY_WINE wine64)
elseif(DELAY_WINDOWS_ARCH STREQUAL "aarch64")
  set(CMAKE_SYSTEM_PROCESSOR ARM64)
  set(DELAY_WINDOWS_NAME arm64)
  set(DELAY_WINDOWS_MACHINE ARM64)
  set(DELAY_WINDOWS_VERSION 6 2)
  # The first Windows on ARM machines' processor.
  set(DELAY_WINDOWS_MARCH -march=armv8-a)
  set(DELAY_WINDOWS_INSTRUCTIONS armv8.0)
  # 64-bit Wine's own loader on an arm64 processor.
  set(DELAY_WINE wine64)
  set(DELAY_WINDOWS_NO_RUNTIME ON)
  set(DELAY_WINDOWS_DLLTOOL_MACHINE arm64)
else()
  message(FATAL_ERROR "DELAY_WINDOWS_ARCH is i686, x86_64 or aarch64, not ${DELAY_WINDOWS_ARCH}")
endif()

if(DELAY_WINDOWS_COMPILER STREQUAL "gcc")
  # The posix-thread flavour, whose std::mutex GoogleTest needs.
  set(CMAKE_C_COMPILER ${triple}-gcc-posix)
  set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
  set(CMAKE_RC_COMPILER ${triple}-windres)
elseif(DELAY_WINDOWS_COMPILER STREQUAL "clang")
  set(CMAKE_C_COMPILER clang)
  set(CMAKE_CXX_COMPILER clang++)
  set(CMAKE_C_COMPILER_TARGET ${triple})
  set(CMAKE_CXX_COMPILER_TARGET ${triple})
  # Debian's llvm names llvm-windres only in its versioned folder.
  file(GLOB llvm_bins LIST_DIRECTORIES true /usr/lib/llvm-*/bin)
  find_program(DELAY_LLVM_WINDRES llvm-windres PATHS ${llvm_bins} REQUIRED)
  set(CMAKE_RC_COMPILER ${DELAY_LLVM_WINDRES})
  # mingw-w64's C headers; C++'s from the posix flavour of its GCC (x86-64's where Debian has
  # no runtime, as delay.exe takes only <cstdint> and <cstddef> from it).
  set(gcc_triple ${triple})
  if(DELAY_WINDOWS_NO_RUNTIME)
    set(gcc_triple x86_64-w64-mingw32)
    set(CMAKE_SYSROOT /usr/share/mingw-w64)
    # No C runtime to link a test program against: CMake's checks compile without linking, and
    # the tests build nothing that needs one.
    set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
  else()
    set(CMAKE_SYSROOT /usr/${triple})
  endif()
  # llvm-windres preprocesses with clang, which needs to be told the headers' place.
  set(CMAKE_RC_FLAGS_INIT "--target=${triple} -I${CMAKE_SYSROOT}/include")
  file(GLOB gcc_dir LIST_DIRECTORIES true /usr/lib/gcc/${gcc_triple}/*-posix)
  if(NOT gcc_dir)
    message(FATAL_ERROR "No /usr/lib/gcc/${gcc_triple}/*-posix: g++-mingw-w64 is missing")
  endif()
  set(cxx_headers ${gcc_dir}/include/c++)
  # With the two macros that mingw-w64's GCC predefines for that library's ABI, and clang does
  # not: without them clang would define type_info's == inline, where the library defines it too.
  set(CMAKE_CXX_FLAGS_INIT "-nostdinc++ -isystem ${cxx_headers} \
-isystem ${cxx_headers}/${gcc_triple} -isystem ${cxx_headers}/backward \
-D__GXX_TYPEINFO_EQUALITY_INLINE=0 -D__GXX_MERGED_TYPEINFO_NAMES=0")
  # The compile flags reach the link too, where clang would warn that -nostdinc++ does nothing.
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -L${gcc_dir} -Wno-unused-command-line-argument")
  set(DELAY_WINDOWS_CLANG ON)
else()
  message(FATAL_ERROR "DELAY_WINDOWS_COMPILER is gcc or clang, not ${DELAY_WINDOWS_COMPILER}")
endif()

# Look for libraries and headers in the cross root only, never on the host.
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Wine (DELAY_WINE) runs the test programs as CTest's emulator where hosts.tsv's row for this
# preset on this host says so; elsewhere delay.exe runs only in the tests' processor emulator,
# and the tests that need Wine say so. The program alone builds without Wine; its tests fail to
# configure where Wine should run them and is missing. try_compile reads this file with no preset.
include(${CMAKE_CURRENT_LIST_DIR}/hosts.cmake)
delay_host_row("${DELAY_PRESET}")
if(DELAY_HOST_RUNS STREQUAL "wine")
  set(DELAY_WINE_HOST ON)
  find_program(DELAY_WINE_PROGRAM ${DELAY_WINE} PATHS /usr/lib/wine)
  if(DELAY_WINE_PROGRAM)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${DELAY_WINE_PROGRAM})
  endif()
endif()
