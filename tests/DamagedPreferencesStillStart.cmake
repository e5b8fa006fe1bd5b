# Writes a damaged preferences file (CONTENT) into a fresh data folder (DATA) and fails unless
# the game still starts, at level 1, with a warning that names the file.
file(REMOVE_RECURSE ${DATA})
file(WRITE ${DATA}/preferences.json "${CONTENT}")
execute_process(COMMAND ${CMD} --headless --seconds 3 --data-dir ${DATA}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "exit code ${code} with preferences ${CONTENT}:\n${err}")
endif()
string(FIND "${err}" "[warning] preferences file ${DATA}/preferences.json" warned)
string(FIND "${err}" "Event Debug Level Start Level_001" started)
if(warned EQUAL -1 OR started EQUAL -1)
  message(FATAL_ERROR "expected a warning naming the file and level 1 with preferences ${CONTENT}:\n${err}")
endif()
