# Read by cpack for each generator: the components that its package holds, and a fixed time for
# every file in it, so that two builds of the same sources give the same package.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(components runtime debian)
elseif(CPACK_GENERATOR STREQUAL "RPM")
  set(components runtime rpm)
else()
  set(components runtime archive readme)
endif()
set(CPACK_INSTALL_CMAKE_PROJECTS "")
foreach(component IN LISTS components)
  list(APPEND CPACK_INSTALL_CMAKE_PROJECTS ${CPACK_DELAY_BUILD_DIR} delay ${component} /)
endforeach()
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_DELAY_SOURCE_DATE_EPOCH})
