# Plays the game twice with the same arguments (ARGS) and fails unless both runs print the same
# end-of-level summary lines, and at least one.
foreach(run 1 2)
  file(REMOVE_RECURSE ${DATA}/run)
  execute_process(COMMAND ${CMD} ${ARGS} --data-dir ${DATA}/run RESULT_VARIABLE code
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "run ${run} exited with ${code}")
  endif()
  string(REGEX MATCHALL "level [0-9]+ (won|lost) after [^\n]*" lines "${out}${err}")
  set(summaries_${run} "${lines}")
endforeach()
if(summaries_1 STREQUAL "")
  message(FATAL_ERROR "no summary line was printed")
endif()
if(NOT summaries_1 STREQUAL summaries_2)
  message(FATAL_ERROR "summaries differ:\n${summaries_1}\n---\n${summaries_2}")
endif()
message(STATUS "same summaries: ${summaries_1}")
