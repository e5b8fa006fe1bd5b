# The game and volley-save sharing one data folder and its pass-phrase settings file.
include(${CMAKE_CURRENT_LIST_DIR}/Run.cmake)
file(REMOVE_RECURSE ${WORK})
set(DIR ${WORK}/data)

# First use creates the private pass-phrase setting; the game uses the same one.
run(0 name ${TOOL} --data-dir ${DIR} name Coins)
string(STRIP "${name_STDOUT}" name)
expect_match("${name}" "^[A-Za-z0-9]+$" "storage name")
if(NOT EXISTS ${DIR}/save-passphrase)
  message(FATAL_ERROR "no pass-phrase settings file in ${DIR}")
endif()
set(SAVE ${DIR}/${name})

# A save of 1234567 coins, written by the tool, is loaded by the game at start and kept.
run(0 out ${TOOL} --data-dir ${DIR} encrypt ${DATA}/payload_int.bin ${SAVE})
run(0 game ${GAME} --headless --seconds 0.5 --data-dir ${DIR})
expect_match("${game}" "Loading\\.\\.\\." "game start with a save")
expect_no_match("${game}" "error occured" "game start with a save")
run(0 shown ${TOOL} --data-dir ${DIR} show ${SAVE})
expect_match("${shown_STDOUT}" "^1234567\n$" "save after a game run")
# The name that `name` printed is enough with --data-dir, as the README shows it.
run(0 shown ${TOOL} --data-dir ${DIR} show ${name})
expect_match("${shown_STDOUT}" "^1234567\n$" "save shown by its name")
file(GLOB temps ${DIR}/temp* ${DIR}/*.tmp ${DIR}/*.tmp-*)
if(temps)
  message(FATAL_ERROR "the game left temporary files: ${temps}")
endif()

# A container under another pass phrase in its place is moved aside with the warning, and
# the next start finds no save.
file(COPY_FILE ${DATA}/container_int.bin ${SAVE})
run(0 game ${GAME} --headless --seconds 0.5 --data-dir ${DIR})
expect_match("${game}" "\\[warning\\] An error occured while decrypting the saved file for: Coins\\. File is moved to [^\n]*/${name}\\.damaged\\.\n\\[warning\\] Error: CryptoHelpException: File destroyed"
  "game start with a damaged save")
# Every line carries its tag, the warning's second one too.
expect_no_match("${game}" "(^|\n)[^[\n]" "game start with a damaged save")
if(EXISTS ${SAVE} OR NOT EXISTS ${SAVE}.damaged)
  message(FATAL_ERROR "the damaged save was not moved to ${SAVE}.damaged")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DATA}/container_int.bin ${SAVE}.damaged RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "the file moved aside is not the damaged save")
endif()
run(0 game ${GAME} --headless --seconds 0.5 --data-dir ${DIR})
expect_no_match("${game}" "error occured" "game start after the damaged save was moved aside")
