# Chooses the executable's platform side: one file per platform, picked here.
if(WIN32)
  # Sleep is KERNEL32's own; the C runtime comes from msvcrt.dll, which every Windows has.
  target_link_options(delay PRIVATE
    -static  # the compiler's own runtime is linked in, so no DLL of its is needed
    -Wl,--major-subsystem-version,4 -Wl,--minor-subsystem-version,0
    -Wl,--no-insert-timestamp)  # no link time in the header: same sources, same bytes
else()
  target_sources(delay PRIVATE src/platform/sleep_linux.cpp)
  if(DELAY_STATIC)
    # Runs with no shared library at all and stays position independent.
    set_target_properties(delay PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_link_options(delay PRIVATE -static-pie)
  endif()
endif()

# Stripped in releases: nothing in the binary depends on the build machine.
target_link_options(delay PRIVATE $<$<CONFIG:Release>:-s>)
