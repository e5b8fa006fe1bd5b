# Plays the game once for each FIRST-LAST pair in RUNS (a first level of 1 is a fresh start
# without --level), with the same arguments (ARGS) and an empty data folder each time, ending
# every level from FIRST to LAST. Fails unless each level number reads the same in every run
# that ended it (a level plays alike whether it is entered fresh or after others), and unless a
# level of a later round reads otherwise than the same scene in an earlier round (a harder
# round is never a copy). BUILD is the build.json of the assets played: its first two scenes
# are the logo and loading.
cmake_minimum_required(VERSION 3.25)
file(READ ${BUILD} build)
string(JSON scene_count LENGTH "${build}" scenes)
math(EXPR cycle "${scene_count} - 2")
if(cycle LESS 1)
  message(FATAL_ERROR "${BUILD} lists no level scene")
endif()

set(seen_levels "")
foreach(run ${RUNS})
  string(REPLACE "-" ";" bounds "${run}")
  list(GET bounds 0 start)
  list(GET bounds 1 last)
  set(level_args "")
  if(NOT start EQUAL 1)
    set(level_args --level ${start})
  endif()
  file(REMOVE_RECURSE ${DATA}/from${start})
  execute_process(COMMAND ${CMD} ${ARGS} ${level_args} --data-dir ${DATA}/from${start}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the run from level ${start} exited with ${code}")
  endif()
  string(REGEX MATCHALL "level [0-9]+ (won|lost) after [^\n]*" lines "${out}${err}")
  set(ended "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^level ([0-9]+) .*" "\\1" level "${line}")
    string(REGEX REPLACE "^level [0-9]+ " "" figures "${line}")
    if(level IN_LIST ended)
      continue() # a retry after a loss
    endif()
    list(APPEND ended ${level})
    set(where "level ${level} of the run from level ${start}")
    if(DEFINED first_${level})
      if(NOT figures STREQUAL first_${level})
        message(FATAL_ERROR "the same level played differently:\n"
                            "  ${first_where_${level}}: ${first_${level}}\n  ${where}: ${figures}")
      endif()
    else()
      set(first_${level} "${figures}")
      set(first_where_${level} "${where}")
      list(APPEND seen_levels ${level})
    endif()
  endforeach()
  foreach(level RANGE ${start} ${last})
    if(NOT level IN_LIST ended)
      message(FATAL_ERROR "the run from level ${start} did not end level ${level}; "
                          "its summaries were:\n${lines}")
    endif()
  endforeach()
  message(STATUS "from level ${start}: ${lines}")
endforeach()

foreach(level IN LISTS seen_levels)
  math(EXPR earlier "${level} - ${cycle}")
  while(earlier GREATER 0)
    if(DEFINED first_${earlier} AND first_${earlier} STREQUAL first_${level})
      message(FATAL_ERROR "level ${level} is a copy of level ${earlier}, a round before it: ${first_${level}}")
    endif()
    math(EXPR earlier "${earlier} - ${cycle}")
  endwhile()
endforeach()
