# Chooses the executable's platform side: one file per platform, picked here.
if(WIN32)
  # Sleep is KERNEL32's own; nothing of ours to add.
else()
  target_sources(delay PRIVATE src/platform/sleep_linux.cpp)
endif()

if(DELAY_STATIC AND NOT WIN32)
  # Runs with no shared library at all and stays position independent.
  set_target_properties(delay PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_link_options(delay PRIVATE -static-pie)
endif()

# Stripped in releases: nothing in the binary depends on the build machine.
target_link_options(delay PRIVATE $<$<CONFIG:Release>:-s>)
