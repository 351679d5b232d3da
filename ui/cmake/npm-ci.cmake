# Runs `npm ci` in the interface folder unless node_modules already matches
# package-lock.json. Several build folders share one source tree, so a build
# folder that is merely new must not reinstall what another one just installed.
set(hidden_lock "${UI_DIR}/node_modules/.package-lock.json")
set(lock "${UI_DIR}/package-lock.json")
if(EXISTS "${hidden_lock}" AND NOT "${lock}" IS_NEWER_THAN "${hidden_lock}")
  return()
endif()
execute_process(COMMAND "${NPM}" ci --no-audit --no-fund
  WORKING_DIRECTORY "${UI_DIR}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "npm ci failed in ${UI_DIR}")
endif()
