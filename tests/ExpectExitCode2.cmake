# Runs the game with bad arguments (ARGS) and fails unless it exits with code 2.
execute_process(COMMAND ${CMD} ${ARGS} RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
if(NOT code EQUAL 2)
  message(FATAL_ERROR "expected exit code 2 for ${ARGS}, got ${code}")
endif()
