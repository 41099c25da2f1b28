# Checks that every figure of program PROGRAM (rules or solve) in FIGURES (bench/figures.tsv)
# names a benchmark that BENCH (rules-bench or solve-bench) has, so that a benchmark renamed on one
# side fails a test rather than scripts/bench.sh alone. A figure "RUN COUNTER" ("RUN items/s",
# "RUN presses", "RUN median_ms"...) is a counter of benchmark RUN.
cmake_minimum_required(VERSION 3.25)  # a script runs with old policies otherwise: no IN_LIST
execute_process(COMMAND "${BENCH}" --benchmark_list_tests OUTPUT_VARIABLE listed
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${BENCH} --benchmark_list_tests ended with ${status}")
endif()
string(REPLACE "\n" ";" listed "${listed}")
file(STRINGS "${FIGURES}" rows REGEX "^${PROGRAM}\t")
if(rows STREQUAL "")
  message(FATAL_ERROR "bench/figures.tsv has no figure of ${PROGRAM}")
endif()
foreach(row IN LISTS rows)
  string(REGEX REPLACE "^${PROGRAM}\t([^\t]+)\t.*" "\\1" figure "${row}")
  string(REGEX REPLACE " [^ ]+$" "" run "${figure}")
  if(NOT run IN_LIST listed)
    message(FATAL_ERROR "bench/figures.tsv names ${figure}, but ${BENCH} has no benchmark ${run}")
  endif()
endforeach()
