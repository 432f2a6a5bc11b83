# This build's row of targets.tsv (DELAY_ROW_<column>): the row that DELAY_TARGET names, as a
# cross preset states it, or for a native build the row of this machine's processor (on ARM, of
# the compiler's float ABI). DELAY_ARCH is the row's arch file in src/linux/arch/ and
# DELAY_DEBIAN_ARCH its Debian architecture; both are empty where no row fits the build.
set(DELAY_ARCH "")
set(DELAY_DEBIAN_ARCH "")
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)
  if(NOT DELAY_TARGET)
    delay_processor_spelling("${CMAKE_SYSTEM_PROCESSOR}" processor)
    delay_targets(candidates --where processor=${processor} debian float_abi)
    list(LENGTH candidates count)
    if(count GREATER 1)
      # Debian's two ARM ABIs run on one processor; only the compiler knows which it targets.
      include(CheckCXXSymbolExists)
      check_cxx_symbol_exists(__ARM_PCS_VFP "" DELAY_ARM_HARD_FLOAT)
      if(DELAY_ARM_HARD_FLOAT)
        list(FILTER candidates INCLUDE REGEX "[|]hard$")
      else()
        list(FILTER candidates INCLUDE REGEX "[|]soft$")
      endif()
    endif()
    if(candidates)
      list(GET candidates 0 DELAY_TARGET)
      string(REGEX REPLACE "[|].*" "" DELAY_TARGET "${DELAY_TARGET}")
    endif()
  endif()
  if(DELAY_TARGET)
    # Every column the build reads, and only those.
    delay_target_read(${DELAY_TARGET} DELAY_ROW debian arch stack_align call_frame elf_machine
                      arm_baseline qemu_cpu archive rpm_arch
                      boot_qemu boot_options kernel_arch kernel_package kernel_release console)
    set(DELAY_ARCH ${DELAY_ROW_arch})
    set(DELAY_DEBIAN_ARCH ${DELAY_ROW_debian})
  endif()
endif()
