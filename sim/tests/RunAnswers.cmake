# vellumgard-sim --solve (SIM) on every row of ANSWERS (solve/tests/answers.tsv): the verdict, the
# line and the positions searched must be those of the row, which the browser's worker module is
# checked against as well.
file(STRINGS "${ANSWERS}" rows REGEX "^[^#]")
foreach(row IN LISTS rows)
  string(REPLACE "\t" ";" fields "${row}")
  list(GET fields 0 record)
  list(GET fields 1 budget)
  list(GET fields 2 verdict)
  list(GET fields 3 line)
  list(GET fields 4 positions)
  set(expected "verdict\t${verdict}\n")
  if(NOT line STREQUAL "-")
    string(APPEND expected "line\t${line}\n")
  endif()
  string(APPEND expected "positions\t${positions}\n")
  execute_process(COMMAND "${SIM}" --solve "${record}" --positions ${budget}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
    message(FATAL_ERROR "--solve ${record} --positions ${budget}: status ${status}, stderr '${err}', "
                        "output:\n${out}expected:\n${expected}")
  endif()
endforeach()
