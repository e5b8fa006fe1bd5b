# The first level's hints: each shows while the player has not done what it says and never
# again once done, in the same run (the restart button replays the level) and in later runs;
# none on a later level that plays the same scene. CMD, INPUTS (the input folder), DATA.
function(play into)
  execute_process(COMMAND ${CMD} --headless --verbose ${ARGN} RESULT_VARIABLE code
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "volley ${ARGN} exited with ${code}:\n${out}${err}")
  endif()
  set(${into} "${out}${err}" PARENT_SCOPE)
endfunction()
function(expect log pattern what)
  if(NOT log MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: no \"${pattern}\" in\n${log}")
  endif()
endfunction()
function(refuse log pattern what)
  if(log MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: \"${pattern}\" in\n${log}")
  endif()
endfunction()

file(REMOVE_RECURSE ${DATA})
# A drag back towards the wall, away from the grey archers, a stop, then the restart button and
# the same drag again: the recruit and stand hints are left, the drag hint is done.
play(log --seconds 20 --input ${INPUTS}/hints-then-restart.json --data-dir ${DATA}/player)
string(FIND "${log}" "Level Start Level_001" first)
string(FIND "${log}" "Level Start Level_001" second REVERSE)
if(first EQUAL -1 OR first EQUAL second)
  message(FATAL_ERROR "level 1 was not played twice:\n${log}")
endif()
string(SUBSTRING "${log}" 0 ${second} before)
string(SUBSTRING "${log}" ${second} -1 after)
expect("${before}" "hint shown: drag.*hint done: drag.*hint shown: recruit.*hint shown: stand" "first play")
refuse("${before}" "hint done: (recruit|stand)" "first play")
expect("${after}" "hint shown: recruit.*hint shown: stand" "replayed level")
refuse("${after}" "hint shown: drag" "replayed level")

# The same player in a later run does the other two by following them.
play(log --seconds 60 --input ${INPUTS}/newcomer-hints.json --data-dir ${DATA}/player)
expect("${log}" "hint done: recruit.*hint shown: stand.*hint done: stand.*level 1 won" "second run")
refuse("${log}" "hint shown: drag" "second run")
# And then sees none.
play(log --seconds 30 --input ${INPUTS}/newcomer-hints.json --data-dir ${DATA}/player)
refuse("${log}" "hint shown" "third run")

# A player who has dragged before, then only taps and stands, sees the recruit hint alone: the
# stop the leader reports when the level opens is no stop after a drag, and archers joining a
# standing crowd by themselves are no recruiting.
file(WRITE ${DATA}/stander/preferences.json "{\"HintDone_drag\": 1}\n")
play(log --seconds 30 --input ${INPUTS}/newcomer-stand.json --data-dir ${DATA}/stander)
expect("${log}" "hint shown: recruit" "standing player")
refuse("${log}" "hint (done|shown: drag|shown: stand)" "standing player")

# A newcomer who only taps and stands still wins with the drag hint on, which goes with the win.
play(log --seconds 60 --input ${INPUTS}/newcomer-stand.json --data-dir ${DATA}/newcomer)
expect("${log}" "hint shown: drag.*level 1 won after.*hint hidden: drag" "newcomer who stands")

# Level 11 plays the first level's scene again, without hints.
play(log --seconds 10 --level 11 --input ${INPUTS}/newcomer-hints.json --data-dir ${DATA}/eleventh)
expect("${log}" "scene loaded: Level_01 .*Level Start Level_011" "level 11")
refuse("${log}" "hint shown" "level 11")
message(STATUS "hints shown until done, once for good")
