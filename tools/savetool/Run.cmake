# run(CODE OUTVAR cmd args...): runs a command, fails unless it exits with CODE; OUTVAR gets
# stdout and stderr together, OUTVAR_STDOUT stdout alone.
function(run code outvar)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result STREQUAL "${code}")
    message(FATAL_ERROR "expected exit code ${code} from ${ARGN}, got ${result}\nstdout: ${out}\nstderr: ${err}")
  endif()
  set(${outvar} "${out}${err}" PARENT_SCOPE)
  set(${outvar}_STDOUT "${out}" PARENT_SCOPE)
endfunction()

function(expect_match text regex what)
  if(NOT "${text}" MATCHES "${regex}")
    message(FATAL_ERROR "${what}: expected '${regex}' in:\n${text}")
  endif()
endfunction()

function(expect_no_match text regex what)
  if("${text}" MATCHES "${regex}")
    message(FATAL_ERROR "${what}: did not expect '${regex}' in:\n${text}")
  endif()
endfunction()
