# The autoplayer's recording (--record) plays back to the very run it was made from: the same
# state hash after every frame.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMD} --headless --autoplay --seconds ${SECONDS} --data-dir ${WORK}/first
                        --record ${WORK}/recording.json --state-hashes ${WORK}/autoplayed.txt
                RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the recording run exited with ${code}\n${err}")
endif()
execute_process(COMMAND ${CMD} --headless --input ${WORK}/recording.json --seconds ${SECONDS}
                        --data-dir ${WORK}/second --state-hashes ${WORK}/replayed.txt
                RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the replay exited with ${code}\n${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/autoplayed.txt ${WORK}/replayed.txt
                RESULT_VARIABLE differ)
if(differ)
  find_program(CMP cmp REQUIRED)
  execute_process(COMMAND ${CMP} ${WORK}/autoplayed.txt ${WORK}/replayed.txt OUTPUT_VARIABLE where ERROR_VARIABLE where)
  message(FATAL_ERROR "the recording does not play back to the autoplayer's run: ${where}")
endif()
message(STATUS "the recording plays back to the same state hash in every frame")
