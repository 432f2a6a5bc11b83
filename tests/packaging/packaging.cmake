# The release binary and its archives: both built twice from the same sources give the same
# binary, and the archive holds what it should and runs.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  # The rebuild uses the compiler, flags and options of this build, so only the place differs.
  set(rebuild_arguments -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
                        "-DCMAKE_CXX_FLAGS=${CMAKE_CXX_FLAGS}" -DDELAY_STATIC=${DELAY_STATIC}
                        -DDELAY_OWN_STARTUP=${DELAY_OWN_STARTUP}
                        -DDELAY_WERROR=${DELAY_WERROR})
  if(CMAKE_TOOLCHAIN_FILE)
    list(APPEND rebuild_arguments -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE})
  endif()
  foreach(setting DELAY_TARGET DELAY_WINDOWS_ARCH DELAY_WINDOWS_COMPILER)
    if(${setting})
      list(APPEND rebuild_arguments -D${setting}=${${setting}})
    endif()
  endforeach()
  add_test(NAME reproducible
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/reproducible_test.sh ${CMAKE_SOURCE_DIR}
                   ${CMAKE_BINARY_DIR}/reproducible $<TARGET_FILE:delay> ${rebuild_arguments})
  add_test(NAME package COMMAND ${CMAKE_CURRENT_LIST_DIR}/package_test.sh ${CMAKE_BINARY_DIR}
                                ${DELAY_ARCHIVE_FILE} ${DELAY_DEBIAN_PYTHON} ${PROJECT_SOURCE_DIR}/README.md
                                ${readme_parts} ${archive_layout})
  if(WIN32 AND DELAY_RUNNER)
    set_tests_properties(package PROPERTIES ENVIRONMENT "${wine_environment}"
                                            FIXTURES_REQUIRED wine RESOURCE_LOCK wineprefix)
  endif()
  if(DELAY_DEBIAN_ARCH)
    # Each package's file as release-files.tsv names it, whatever CPack was told.
    delay_release_file(deb deb_file)
    delay_release_file(rpm rpm_file)
    find_program(DELAY_LINTIAN lintian REQUIRED)
    add_test(NAME deb_package
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/deb_package_test.sh ${CMAKE_BINARY_DIR}
                     ${DELAY_LINTIAN} ${DELAY_DEBIAN_PYTHON} ${DELAY_ROW_debian}
                     "${DELAY_ROW_elf_machine}" ${DELAY_DEBIAN_PACKAGE} ${deb_file} --
                     ${DELAY_RUNNER})
    find_program(DELAY_RPMLINT rpmlint REQUIRED)
    add_test(NAME rpm_package
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/rpm_package_test.sh ${CMAKE_BINARY_DIR}
                     ${DELAY_RPMLINT} ${DELAY_DEBIAN_PYTHON} ${DELAY_ROW_rpm_arch}
                     ${DELAY_DEBIAN_PACKAGE} ${PROJECT_VERSION} ${DELAY_SOURCE_DATE_EPOCH}
                     ${rpm_file} --
                     ${DELAY_RUNNER})
  endif()
endif()
