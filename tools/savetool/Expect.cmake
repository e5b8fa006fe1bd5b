# Runs CMD with ARGS; fails unless it exits with CODE and its output (stdout and stderr
# together) matches REGEX.
execute_process(COMMAND ${CMD} ${ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL "${CODE}")
  message(FATAL_ERROR "expected exit code ${CODE} for ${ARGS}, got ${code}\nstdout: ${out}\nstderr: ${err}")
endif()
if(NOT "${out}${err}" MATCHES "${REGEX}")
  message(FATAL_ERROR "output of ${ARGS} does not match '${REGEX}'\nstdout: ${out}\nstderr: ${err}")
endif()
