# The test boot's kernel fetch, in the build that runs the code checks (the boot itself is the
# checker's own_kernel, tests/checker/checker.cmake): it refuses an index that the archive keyring
# does not sign, on each path.
add_test(NAME kernel_keyring COMMAND ${CMAKE_CURRENT_LIST_DIR}/fetch_keyring_test.sh)
