# Runs the game headless on a copy of the assets (SRC) with one file (DAMAGED) cut in half and
# fails unless the run stops with exit code 1 and names the file, well before --seconds ends.
set(copy ${WORK}/assets)
file(REMOVE_RECURSE ${WORK})
file(COPY ${SRC}/ DESTINATION ${copy})
file(READ ${copy}/${DAMAGED} text)
string(LENGTH "${text}" length)
math(EXPR half "${length} / 2")
string(SUBSTRING "${text}" 0 ${half} text)
file(WRITE ${copy}/${DAMAGED} "${text}")
execute_process(COMMAND ${CMD} --headless --seconds 600 --assets ${copy} --data-dir ${WORK}/data
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT code EQUAL 1)
  message(FATAL_ERROR "expected exit code 1 with ${DAMAGED} damaged, got ${code}:\n${err}")
endif()
string(REGEX MATCH "scene not loaded: assets/${DAMAGED}: [^\n]*not valid JSON.*stopping: a scene could not be loaded" named "${err}")
if(NOT named)
  message(FATAL_ERROR "the error does not name ${DAMAGED}:\n${err}")
endif()
