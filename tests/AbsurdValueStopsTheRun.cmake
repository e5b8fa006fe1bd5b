# Runs the game headless on a copy of the assets (SRC) where every number field FIELD of one
# file (EDITED) is set to VALUE, and fails unless the run stops at once with exit code 1,
# naming the file and the field: a load that would never end must not start.
set(copy ${WORK}/assets)
file(REMOVE_RECURSE ${WORK})
file(COPY ${SRC}/ DESTINATION ${copy})
file(READ ${copy}/${EDITED} text)
string(REGEX REPLACE "(\"${FIELD}\" *: *)[-0-9.eE+]+" "\\1${VALUE}" edited "${text}")
if(edited STREQUAL text)
  message(FATAL_ERROR "${EDITED} has no number field ${FIELD}")
endif()
file(WRITE ${copy}/${EDITED} "${edited}")
execute_process(COMMAND ${CMD} --headless --seconds 600 --assets ${copy} --data-dir ${WORK}/data
                RESULT_VARIABLE code ERROR_VARIABLE err TIMEOUT 60)
if(NOT code EQUAL 1)
  message(FATAL_ERROR "expected exit code 1 with ${FIELD} ${VALUE} in ${EDITED}, got ${code}:\n${err}")
endif()
string(REGEX MATCH "scene not loaded: assets/${EDITED}: [^\n]*\\.${FIELD}: [^\n]*\n[^\n]*stopping: a scene could not be loaded" named "${err}")
if(NOT named)
  message(FATAL_ERROR "the error does not name ${EDITED} and ${FIELD}:\n${err}")
endif()
