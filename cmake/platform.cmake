# Chooses the executable's platform side: one file per platform, picked here.

# Our own start-ups link no C library: nothing of it may be called, or run before the entry.
set(freestanding -fno-stack-protector -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables
                 -fno-builtin)

# Windows splits its command line by the C runtime's rules (our own copy of them, without one).
add_library(delay_windows_command_line STATIC EXCLUDE_FROM_ALL src/windows/command_line.cpp)
target_include_directories(delay_windows_command_line PUBLIC src/windows)
target_link_libraries(delay_windows_command_line PRIVATE delay_flags)

# The row's arch file and how to build on it: our own start-up's, shared with the test programs
# that run as delay does (the arch file's contract, the processor probe).
if(NOT WIN32 AND DELAY_ARCH)
  add_library(delay_linux_arch INTERFACE)
  target_sources(delay_linux_arch INTERFACE
                 ${CMAKE_CURRENT_SOURCE_DIR}/src/linux/arch/${DELAY_ARCH}.cpp)
  target_include_directories(delay_linux_arch INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/src/linux)
  target_compile_options(delay_linux_arch INTERFACE ${freestanding})
  set_target_properties(delay_linux_arch PROPERTIES INTERFACE_POSITION_INDEPENDENT_CODE ON)
  # --no-dynamic-linker as well: not every architecture's compiler driver passes it for -static-pie.
  target_link_options(delay_linux_arch INTERFACE -nostdlib -static-pie -Wl,--no-dynamic-linker
                      -Wl,-z,noexecstack -Wl,-z,relro -Wl,-z,now -Wl,--build-id=none)
endif()

if(WIN32)
  # Code of ours for a program with no C runtime (delay.exe, and the Wine tests' launcher and
  # oracle), built to the architecture's processor floor.
  function(delay_windows_freestanding target)
    set(options ${freestanding})
    # The x64 and ARM64 ABIs want unwind data for every function that calls, so that the system
    # can walk the stack (a debugger, a crash report): two small sections, 1 KB at the file
    # alignment.
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
      list(APPEND options -fasynchronous-unwind-tables)
    endif()
    # The oldest processor the architecture's systems ran on (cmake/toolchain-windows.cmake; the
    # instruction_set test reads the image).
    target_compile_options(${target} PRIVATE ${options} ${DELAY_WINDOWS_MARCH})
  endfunction()
  # Such a program's entry point, and no library but the DLLs it imports.
  function(delay_windows_entry target entry)
    # The entry's C name, which 32-bit x86 writes with a leading underscore: GNU ld takes -e as
    # written, where lld adds the underscore itself.
    if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86" AND NOT DELAY_WINDOWS_CLANG)
      set(entry _${entry})
    endif()
    target_link_options(${target} PRIVATE -nostdlib -Wl,-e,${entry})
  endfunction()
  # The DLLs that TARGET imports, one .def file each (ARGN: its LIBRARY and the functions used):
  # through the toolchain's import library of the same name, or, where Debian has none (no runtime,
  # and none of the system libraries that CMake would name on every link line either), through our
  # own, made from the .def file by llvm-dlltool.
  if(DELAY_WINDOWS_NO_RUNTIME)
    set(CMAKE_CXX_STANDARD_LIBRARIES "")
    find_program(DELAY_LLVM_DLLTOOL llvm-dlltool REQUIRED)
  endif()
  function(delay_windows_imports target)
    foreach(definitions IN LISTS ARGN)
      get_filename_component(name ${definitions} NAME_WE)
      if(DELAY_WINDOWS_NO_RUNTIME)
        set(library ${CMAKE_CURRENT_BINARY_DIR}/${target}-${name}.a)
        add_custom_command(OUTPUT ${library}
                           COMMAND ${DELAY_LLVM_DLLTOOL} -m ${DELAY_WINDOWS_DLLTOOL_MACHINE}
                                   -d ${definitions} -l ${library}
                           DEPENDS ${definitions} VERBATIM)
        target_sources(${target} PRIVATE ${library})
        target_link_libraries(${target} PRIVATE ${library})
      else()
        target_link_libraries(${target} PRIVATE ${name})
      endif()
    endforeach()
  endfunction()

  # Our own start-up, on three KERNEL32 functions that every 32-bit Windows has: GetCommandLineA,
  # Sleep and ExitProcess. Nothing else is linked, not even the compiler's helper library.
  target_sources(delay PRIVATE src/windows/start.cpp)
  target_link_libraries(delay PRIVATE delay_windows_command_line)
  delay_windows_imports(delay ${CMAKE_CURRENT_SOURCE_DIR}/src/windows/kernel32.def)
  foreach(target delay delay_core delay_windows_command_line)
    delay_windows_freestanding(${target})
  endforeach()
  delay_windows_entry(delay windows_start)
  # The version resource and the manifest, from the project's version and description.
  enable_language(RC)
  set(DELAY_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/delay.manifest)
  configure_file(src/windows/delay.manifest.in ${DELAY_MANIFEST} @ONLY)
  # The lowest version each loader takes (cmake/toolchain-windows.cmake). The version resource's
  # FILEOS says the same: any 32-bit Windows, or NT only for the others.
  list(GET DELAY_WINDOWS_VERSION 0 major)
  list(GET DELAY_WINDOWS_VERSION 1 minor)
  set(DELAY_FILEOS VOS_NT_WINDOWS32)
  if(DELAY_WINDOWS_NAME STREQUAL "x86")
    set(DELAY_FILEOS VOS__WINDOWS32)
  endif()
  configure_file(src/windows/version.rc.in version.rc @ONLY)
  # clang's driver for mingw-w64 links no thread library, which the C++ library of the test
  # programs needs; delay.exe references nothing in it.
  if(DELAY_WINDOWS_CLANG AND NOT DELAY_WINDOWS_NO_RUNTIME)
    string(APPEND CMAKE_CXX_STANDARD_LIBRARIES " -lpthread")
  endif()
  target_sources(delay PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/version.rc)
  target_link_options(delay PRIVATE
    -Wl,--major-subsystem-version,${major} -Wl,--minor-subsystem-version,${minor}
    -Wl,--major-os-version,${major} -Wl,--minor-os-version,${minor}
    # Relocatable and not executable where data is: ASLR and NX, which older loaders ignore.
    -Wl,--dynamicbase -Wl,--nxcompat
    -Wl,--no-insert-timestamp)  # no link time in the header: same sources, same bytes
elseif(DELAY_OWN_STARTUP)
  if(NOT DELAY_ARCH)
    message(FATAL_ERROR "No start-up of our own for ${CMAKE_SYSTEM_PROCESSOR}: "
                        "configure with -DDELAY_OWN_STARTUP=OFF")
  endif()
  # No C library: our own start-up and Sleep as raw system calls, so that a run is execve, the
  # one wait and exit. Still a position-independent executable, which no loader moves: the entry
  # stub moves what its ABI leaves to one (MIPS's local GOT entries, ELFv1's descriptors).
  target_sources(delay PRIVATE src/linux/start.cpp src/linux/sleep.cpp)
  target_link_libraries(delay PRIVATE delay_linux_arch)
  target_compile_options(delay_core PRIVATE ${freestanding})
  set_target_properties(delay_core PROPERTIES POSITION_INDEPENDENT_CODE ON)
else()
  target_sources(delay PRIVATE src/linux/start_libc.cpp src/linux/sleep_libc.cpp)
  if(DELAY_STATIC)
    # Runs with no shared library at all and stays position independent.
    set_target_properties(delay PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_link_options(delay PRIVATE -static-pie)
  endif()
endif()

# Stripped in releases: nothing in the binary depends on the build machine.
target_link_options(delay PRIVATE $<$<CONFIG:Release>:-s>)
