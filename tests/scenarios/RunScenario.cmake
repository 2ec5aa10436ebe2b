# Runs one scenario: the runner in a fresh work directory, then the checker
# on what it left. Variables: RUNNER, CHECKER, WORKDIR, RUN_ARGS (a list),
# EXPECT_EXIT (default 0), CHECK_ARGS (a list; none skips the checker).
# Lists come joined by "|", which survives the trip through add_test.
if(NOT DEFINED EXPECT_EXIT)
  set(EXPECT_EXIT 0)
endif()
string(REPLACE "|" ";" RUN_ARGS "${RUN_ARGS}")
string(REPLACE "|" ";" CHECK_ARGS "${CHECK_ARGS}")
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})

execute_process(
  COMMAND ${RUNNER} ${RUN_ARGS}
  WORKING_DIRECTORY ${WORKDIR}
  RESULT_VARIABLE exit_code
  OUTPUT_FILE ${WORKDIR}/stdout.txt
  ERROR_FILE ${WORKDIR}/stderr.txt)
if(NOT exit_code STREQUAL EXPECT_EXIT)
  file(READ ${WORKDIR}/stderr.txt errors)
  message(FATAL_ERROR "exit code ${exit_code}, expected ${EXPECT_EXIT}\n${errors}")
endif()

if(CHECK_ARGS)
  execute_process(
    COMMAND ${CHECKER} ${CHECK_ARGS}
    WORKING_DIRECTORY ${WORKDIR}
    RESULT_VARIABLE check_code)
  if(NOT check_code EQUAL 0)
    message(FATAL_ERROR "checks failed (see above); the run is kept in ${WORKDIR}")
  endif()
endif()
