# The container images: one FROM-scratch image per row of targets.tsv, holding the binary that
# its release preset built and tested (build/PRESET/delay), and the OCI archive of their index in
# package/, beside the other release files, as release-files.tsv names it. Its tests read the
# archive, run this host's image with podman, and build it again for the same digests.
include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)
find_program(DELAY_BUILDAH buildah REQUIRED)
find_program(DELAY_PODMAN podman REQUIRED)
find_program(DELAY_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
# Each Linux target's released build, by its Debian architecture (tools/presets: this host's
# own from the native release).
execute_process(COMMAND ${DELAY_DEBIAN_PYTHON} ${CMAKE_SOURCE_DIR}/tools/presets release
                OUTPUT_VARIABLE released OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" released "${released}")
foreach(line IN LISTS released)
  string(REPLACE "\t" ";" line "${line}")
  list(GET line 0 preset)
  list(GET line 2 debian)
  set(released_${debian} ${preset})
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/CMakePresets.json)

include(cmake/release_files.cmake)
delay_release_file(images images_name)
set(images ${CMAKE_BINARY_DIR}/package/${images_name})
set(builds "")
set(platforms "")
set(binaries "")
delay_targets(rows debian oci_platform)
foreach(row IN LISTS rows)
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 debian)
  list(GET row 1 oci_platform)
  if(NOT released_${debian})
    message(FATAL_ERROR "tools/presets names no release preset for ${debian}")
  endif()
  set(binary ${CMAKE_SOURCE_DIR}/build/${released_${debian}}/delay)
  if(NOT EXISTS ${binary})
    message(FATAL_ERROR "${binary} is missing: the images are made from every target's tested "
                        "binary, so run its preset first (tools/test runs them all, then this one)")
  endif()
  list(APPEND builds ${debian}=${binary})
  list(APPEND platforms ${oci_platform}=${binary})
  list(APPEND binaries ${binary})
endforeach()

set(build_images ${CMAKE_SOURCE_DIR}/packaging/oci/build_images.sh)
set(build_arguments ${PROJECT_VERSION} ${DELAY_SOURCE_DATE_EPOCH} ${PROJECT_DESCRIPTION}
                    ${CMAKE_SOURCE_DIR}/LICENSE ${builds})
add_custom_command(OUTPUT ${images}
                   COMMAND ${build_images} ${images} ${build_arguments}
                   DEPENDS ${binaries} ${build_images} ${CMAKE_SOURCE_DIR}/LICENSE
                           ${CMAKE_SOURCE_DIR}/targets.tsv
                   VERBATIM)
add_custom_target(images ALL DEPENDS ${images})

enable_testing()
# How the images are tested, for the table at the end of tools/test.
file(WRITE ${CMAKE_BINARY_DIR}/tested-how.txt
     "every image read from the archive; this host's under podman; rebuilt for the same digests\n")
# How its programs run, as tests/required.tsv names it, for tools/verdict: on this machine.
file(WRITE ${CMAKE_BINARY_DIR}/runs.txt "native\n")
execute_process(COMMAND date -u -d @${DELAY_SOURCE_DATE_EPOCH} +%Y-%m-%dT%H:%M:%SZ
                OUTPUT_VARIABLE created OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
add_test(NAME oci_contents
         COMMAND ${DELAY_DEBIAN_PYTHON} ${CMAKE_SOURCE_DIR}/tests/oci/oci_check.py ${images}
                 ${PROJECT_VERSION} ${created} ${CMAKE_SOURCE_DIR}/LICENSE
                 ${CMAKE_SOURCE_DIR}/README.md ${platforms})
add_test(NAME oci_run COMMAND ${CMAKE_SOURCE_DIR}/tests/oci/oci_run_test.sh ${images}
                              ${PROJECT_VERSION})
add_test(NAME oci_reproducible
         COMMAND ${CMAKE_SOURCE_DIR}/tests/oci/oci_reproducible_test.sh ${images} ${build_images}
                 ${build_arguments})
