# Plays one recorded input script (INPUT, starting on level LEVEL) headless for SECONDS
# and compares the state hash after every frame with the stored ones (EXPECTED, one per line).
# Fails naming the script and the first frame that differs. With UPDATE set, rewrites EXPECTED.
get_filename_component(script ${INPUT} NAME)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(got ${WORK}/hashes.txt)
execute_process(COMMAND ${CMD} --headless --level ${LEVEL} --input ${INPUT} --data-dir ${WORK}/data
                        --seconds ${SECONDS} --state-hashes ${got}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "replay ${script}: the game exited with ${code}\n${err}")
endif()
if(UPDATE)
  file(COPY_FILE ${got} ${EXPECTED})
  message(STATUS "replay ${script}: stored the hashes in ${EXPECTED}")
  return()
endif()
if(NOT EXISTS ${EXPECTED})
  message(FATAL_ERROR "replay ${script}: no stored hashes at ${EXPECTED} (scripts/replay --update writes them)")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${EXPECTED} ${got} RESULT_VARIABLE differ)
if(NOT differ)
  message(STATUS "replay ${script}: every frame's state hash as stored")
  return()
endif()
# cmp names the first line that differs, and line N holds frame N.
find_program(CMP cmp REQUIRED)
execute_process(COMMAND ${CMP} ${EXPECTED} ${got} OUTPUT_VARIABLE where ERROR_VARIABLE where)
if(where MATCHES "EOF on ([^ ]+) after byte [0-9]+, line ([0-9]+)")
  math(EXPR frame "${CMAKE_MATCH_2} + 1")
  message(FATAL_ERROR "replay ${script} (level ${LEVEL}): the state hash first differs at frame ${frame}: "
                      "${CMAKE_MATCH_1} ends before it")
elseif(where MATCHES "line ([0-9]+)")
  set(frame ${CMAKE_MATCH_1})
  file(STRINGS ${EXPECTED} expected_lines)
  file(STRINGS ${got} got_lines)
  math(EXPR index "${frame} - 1")
  list(GET expected_lines ${index} expected_hash)
  list(GET got_lines ${index} got_hash)
  message(FATAL_ERROR "replay ${script} (level ${LEVEL}): the state hash first differs at frame ${frame}: "
                      "stored ${expected_hash}, got ${got_hash}")
endif()
message(FATAL_ERROR "replay ${script} (level ${LEVEL}): the hashes differ in length: ${where}")
