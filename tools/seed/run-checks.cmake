# Installs the pinned checker dependencies when they are missing or differ
# from the lock file, then runs every *.test.mjs of the seed tools.
file(READ "${SEED_DIR}/package-lock.json" lock)
string(JSON wanted GET "${lock}" packages node_modules/katex version)

set(installed "")
if(EXISTS "${SEED_DIR}/node_modules/katex/package.json")
  file(READ "${SEED_DIR}/node_modules/katex/package.json" katex_manifest)
  string(JSON installed GET "${katex_manifest}" version)
endif()

if(NOT installed STREQUAL wanted)
  execute_process(COMMAND "${NPM}" ci --no-audit --no-fund
    WORKING_DIRECTORY "${SEED_DIR}" RESULT_VARIABLE npm_result)
  if(NOT npm_result EQUAL 0)
    message(FATAL_ERROR "npm ci failed in ${SEED_DIR}")
  endif()
endif()

file(GLOB checks RELATIVE "${SEED_DIR}" "${SEED_DIR}/*.test.mjs")
execute_process(COMMAND "${NODE}" --test ${checks}
  WORKING_DIRECTORY "${SEED_DIR}" RESULT_VARIABLE test_result)
if(NOT test_result EQUAL 0)
  message(FATAL_ERROR "seed content checks failed")
endif()
