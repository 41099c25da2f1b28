# Runs COMMAND (a list) and checks its exit status against EXPECTED_STATUS and its standard error
# against the regular expression EXPECTED_ERROR (when given).
execute_process(COMMAND ${COMMAND} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL EXPECTED_STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECTED_STATUS}; stdout: ${out}; "
                      "stderr: ${err}")
endif()
if(DEFINED EXPECTED_ERROR AND NOT err MATCHES "${EXPECTED_ERROR}")
  message(FATAL_ERROR "stderr does not match '${EXPECTED_ERROR}': ${err}")
endif()
message(STATUS "exit status ${status}; ${out}${err}")
