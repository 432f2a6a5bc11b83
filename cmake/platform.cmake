# Chooses the executable's platform side: one file per platform, picked here.
if(WIN32)
  # Sleep is KERNEL32's own; the C runtime comes from msvcrt.dll, which every Windows has.
  target_sources(delay PRIVATE src/main.cpp)
  target_link_options(delay PRIVATE
    -static  # the compiler's own runtime is linked in, so no DLL of its is needed
    -Wl,--major-subsystem-version,4 -Wl,--minor-subsystem-version,0
    -Wl,--no-insert-timestamp)  # no link time in the header: same sources, same bytes
elseif(DELAY_FREESTANDING)
  # No C library: our own start-up and Sleep as raw system calls, so that a run is execve, the
  # one wait and exit. Still a position-independent executable with nothing left to relocate.
  target_sources(delay PRIVATE src/platform/start_linux_x86_64.cpp
                               src/platform/sleep_linux_x86_64.cpp)
  set(freestanding -fno-stack-protector -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables
                   -fno-builtin)
  target_compile_options(delay PRIVATE ${freestanding})
  target_compile_options(delay_core PRIVATE ${freestanding})
  set_target_properties(delay delay_core PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_link_options(delay PRIVATE -nostdlib -static-pie -Wl,-z,noexecstack -Wl,-z,relro
                                    -Wl,-z,now -Wl,--build-id=none)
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
