# hosts.tsv's row for PRESET (a preset's DELAY_PRESET) on this host, through the table's one reader
# (tools/hosts): sets DELAY_HOST_RUNS (wine, emulator, native or probed) and DELAY_HOST_WHY (why
# its tests may be left not run there; tools/test holds the record to which). The host is
# DELAY_HOST_ARCH, or dpkg's architecture. A build of no preset has no row: native.
function(delay_host_row preset)
  set(runs native)
  set(why "")
  if(preset)
    if(DEFINED ENV{DELAY_HOST_ARCH})
      set(host $ENV{DELAY_HOST_ARCH})
    else()
      execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE host
                      OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    endif()
    execute_process(COMMAND sh ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tools/hosts --preset ${preset}
                            --host ${host} runs why
                    OUTPUT_VARIABLE row OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\t" ";" row "${row}")
    list(GET row 0 runs)
    list(GET row 1 why)
  endif()
  set(DELAY_HOST_RUNS ${runs} PARENT_SCOPE)
  set(DELAY_HOST_WHY "${why}" PARENT_SCOPE)
endfunction()
