# A stored level of -3 (written from outside the game) plays level 1 and says so once, however
# often the level is read in the run.
file(REMOVE_RECURSE ${DATA})
file(WRITE ${DATA}/preferences.json "{\"CurrentLevel\": -3}")
execute_process(COMMAND ${CMD} --headless --seconds 2 --data-dir ${DATA}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "exit code ${code}:\n${err}")
endif()
string(REGEX MATCHALL "\\[warning\\] stored level -3 is below 1" warnings "${err}")
list(LENGTH warnings count)
string(FIND "${err}" "Event Debug Level Start Level_001" started)
string(FIND "${err}" "below 1; playing level 1" said)
if(NOT count EQUAL 1 OR started EQUAL -1 OR said EQUAL -1)
  message(FATAL_ERROR "expected level 1 and the warning once, got it ${count} times:\n${err}")
endif()
