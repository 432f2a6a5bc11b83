# hosts.tsv's row for PRESET (a preset's DELAY_PRESET) on this host, through the table's one reader
# (tools/hosts): sets DELAY_HOST_RUNS (wine, emulator, native or probed), DELAY_HOST_MAY_NOT_RUN
# (the tests it may leave not run there, a list) and DELAY_HOST_WHY (why). The host is
# DELAY_HOST_ARCH, or dpkg's architecture. A build of no preset has no row: native, every test.
function(delay_host_row preset)
  set(runs native)
  set(may_not_run "")
  set(why "")
  if(preset)
    if(DEFINED ENV{DELAY_HOST_ARCH})
      set(host $ENV{DELAY_HOST_ARCH})
    else()
      execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE host
                      OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    endif()
    execute_process(COMMAND sh ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tools/hosts --preset ${preset}
                            --host ${host} runs may_not_run why
                    OUTPUT_VARIABLE row OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\t" ";" row "${row}")
    list(GET row 0 runs)
    list(GET row 1 may_not_run)
    list(GET row 2 why)
    separate_arguments(may_not_run UNIX_COMMAND "${may_not_run}")
    list(REMOVE_ITEM may_not_run -)
  endif()
  set(DELAY_HOST_RUNS ${runs} PARENT_SCOPE)
  set(DELAY_HOST_MAY_NOT_RUN ${may_not_run} PARENT_SCOPE)
  set(DELAY_HOST_WHY "${why}" PARENT_SCOPE)
endfunction()
