# Chooses the executable's platform side: one file per platform, picked here.
if(WIN32)
  # Sleep is KERNEL32's own; the C runtime comes from msvcrt.dll, which every Windows has.
  target_sources(delay PRIVATE src/main.cpp)
  # The version resource and the manifest, from the project's version and description.
  enable_language(RC)
  set(DELAY_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/delay.manifest)
  configure_file(src/platform/windows/delay.manifest.in ${DELAY_MANIFEST} @ONLY)
  configure_file(src/platform/windows/version.rc.in version.rc @ONLY)
  target_sources(delay PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/version.rc)
  # The lowest subsystem version each loader takes: 4.0 for 32-bit Windows, 5.2 for 64-bit.
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(major 5)
    set(minor 2)
  else()
    set(major 4)
    set(minor 0)
  endif()
  target_link_options(delay PRIVATE
    -static  # the compiler's own runtime is linked in, so no DLL of its is needed
    -Wl,--major-subsystem-version,${major} -Wl,--minor-subsystem-version,${minor}
    -Wl,--no-insert-timestamp)  # no link time in the header: same sources, same bytes
elseif(DELAY_FREESTANDING)
  if(NOT DELAY_LINUX_ARCH)
    message(FATAL_ERROR "No start-up of our own for ${CMAKE_SYSTEM_PROCESSOR}: "
                        "configure with -DDELAY_FREESTANDING=OFF")
  endif()
  # No C library: our own start-up and Sleep as raw system calls, so that a run is execve, the
  # one wait and exit. Still a position-independent executable with nothing left to relocate.
  # The architecture's entry stub and how to build on it, shared with the stub's own test.
  add_library(delay_linux_stub INTERFACE)
  target_sources(delay_linux_stub INTERFACE
                 ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/linux_arch/${DELAY_LINUX_ARCH}.cpp)
  target_include_directories(delay_linux_stub INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/src/platform)
  set(freestanding -fno-stack-protector -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables
                   -fno-builtin)
  target_compile_options(delay_linux_stub INTERFACE ${freestanding})
  set_target_properties(delay_linux_stub PROPERTIES INTERFACE_POSITION_INDEPENDENT_CODE ON)
  # --no-dynamic-linker as well: not every architecture's compiler driver passes it for -static-pie.
  target_link_options(delay_linux_stub INTERFACE -nostdlib -static-pie -Wl,--no-dynamic-linker
                      -Wl,-z,noexecstack -Wl,-z,relro -Wl,-z,now -Wl,--build-id=none)
  target_sources(delay PRIVATE src/platform/start_linux_freestanding.cpp
                               src/platform/sleep_linux_freestanding.cpp)
  target_link_libraries(delay PRIVATE delay_linux_stub)
  target_compile_options(delay_core PRIVATE ${freestanding})
  set_target_properties(delay_core PROPERTIES POSITION_INDEPENDENT_CODE ON)
else()
  target_sources(delay PRIVATE src/main.cpp src/platform/sleep_linux.cpp)
  if(DELAY_STATIC)
    # Runs with no shared library at all and stays position independent.
    set_target_properties(delay PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_link_options(delay PRIVATE -static-pie)
  endif()
endif()

# Stripped in releases: nothing in the binary depends on the build machine.
target_link_options(delay PRIVATE $<$<CONFIG:Release>:-s>)
