# The fuzzer's white space (fuzz_rules.h, written at configure time) is the one the man page names
# now: a build that did not configure again after the man page changed fails here.
# Usage: cmake -DPYTHON=... -DDOC_RULES=... -DMAN_PAGE=... -DHEADER=... -P fuzz_rules_fresh.cmake
execute_process(COMMAND ${PYTHON} ${DOC_RULES} --white-space ${MAN_PAGE}
                OUTPUT_VARIABLE white_space OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
file(READ ${HEADER} header)
string(FIND "${header}" "kWhiteSpace[] = \"${white_space}\";" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${HEADER} is stale: the man page's white space is ${white_space}, and it "
                      "holds\n${header}")
endif()
message(STATUS "the fuzzer skips the man page's white space: ${white_space}")
