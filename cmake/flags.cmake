# Flags for the project's own targets, never set globally.
add_library(delay_flags INTERFACE)
# C++ only: the Windows resource compiler takes none of them.
target_compile_options(delay_flags INTERFACE $<$<COMPILE_LANGUAGE:CXX>:
  -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow -Wcast-qual
  -Wold-style-cast -Wundef $<$<BOOL:${DELAY_WERROR}>:-Werror>
  # No build path in the binary, so two builds of the same sources give the same bytes.
  -ffile-prefix-map=${CMAKE_SOURCE_DIR}/=
  -ffile-prefix-map=${CMAKE_BINARY_DIR}/=>)

if(DELAY_SANITIZE)
  set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(delay_flags INTERFACE ${sanitizers})
  target_link_options(delay_flags INTERFACE ${sanitizers})
endif()
