# --solve and --analyse end to end through vellumgard-sim (SIM), on the records of the battles in
# BATTLES (win.script, lose.script), written in WORK:
# - the lost battle after its 29th command can be won: --solve prints the verdict, the whole
#   battle's record with the winning line, which --replay plays to the victory, and the positions;
# - with --positions 0 nothing is searched and the verdict is unknown;
# - after the lost battle's last command, lost; after the won battle's, win with its own record;
# - --analyse of the won battle: one line for each of 0..count commands, the last one win;
# - a bad record: one line on standard error, nothing on standard output, exit status 2.
function(run)
  execute_process(COMMAND "${SIM}" ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE status)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
  set(status "${status}" PARENT_SCOPE)
endfunction()

function(record_of script lines result)
  file(STRINGS "${script}" all)
  list(SUBLIST all 0 ${lines} part)
  list(JOIN part "\n" text)
  file(WRITE "${WORK}/part.script" "${text}\n")
  execute_process(COMMAND "${SIM}" --record INPUT_FILE "${WORK}/part.script"
                  OUTPUT_VARIABLE out RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT out MATCHES "\nrecord\t([^\n]+)\n$")
    message(FATAL_ERROR "--record of ${script}: status ${status}")
  endif()
  set(${result} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY "${WORK}")
record_of("${BATTLES}/lose.script" 31 part)
run(--solve "${part}")
if(NOT status EQUAL 0 OR NOT err STREQUAL ""
   OR NOT out MATCHES "^verdict\twin\nline\t([A-Za-z0-9._~-]+)\npositions\t[1-9][0-9]*\n$")
  message(FATAL_ERROR "--solve ${part}: status ${status}, stderr '${err}', output:\n${out}")
endif()
set(line "${CMAKE_MATCH_1}")
run(--replay "${line}")
if(NOT status EQUAL 0 OR NOT out MATCHES "^state\tcurrent=[0-9]+\tplayers=[1-5]\tenemies=0\t")
  message(FATAL_ERROR "--replay of the winning line ${line}: status ${status}, output:\n${out}")
endif()

run(--solve "${part}" --positions 0)
if(NOT status EQUAL 0 OR NOT out STREQUAL "verdict\tunknown\npositions\t0\n")
  message(FATAL_ERROR "--solve --positions 0: status ${status}, output:\n${out}")
endif()

file(STRINGS "${BATTLES}/lose.script" all)
list(LENGTH all lines)
record_of("${BATTLES}/lose.script" ${lines} lost)
run(--solve "${lost}")
if(NOT status EQUAL 0 OR NOT out STREQUAL "verdict\tlost\npositions\t0\n")
  message(FATAL_ERROR "--solve of the lost battle: status ${status}, output:\n${out}")
endif()
file(STRINGS "${BATTLES}/win.script" all)
list(LENGTH all lines)
record_of("${BATTLES}/win.script" ${lines} won)
run(--solve "${won}")
if(NOT status EQUAL 0 OR NOT out STREQUAL "verdict\twin\nline\t${won}\npositions\t0\n")
  message(FATAL_ERROR "--solve of the won battle: status ${status}, output:\n${out}")
endif()

run(--analyse "${won}")
string(REGEX MATCH "^[12]~[^~]+~([0-9]+)~" ignored "${won}")
set(count ${CMAKE_MATCH_1})
set(expected "")
foreach(n RANGE ${count})
  string(APPEND expected "after\t${n}\t")
  if(n EQUAL count)
    string(APPEND expected "win\n")
  else()
    string(APPEND expected "[a-z]+\n")
  endif()
endforeach()
if(NOT status EQUAL 0 OR NOT err STREQUAL "" OR NOT out MATCHES "^${expected}$"
   OR out MATCHES "\t(lost|unknown)\n.*\twin\n.*\tlost\n")
  message(FATAL_ERROR "--analyse ${won}: status ${status}, stderr '${err}', output:\n${out}")
endif()

string(REGEX REPLACE "~[0-9a-f]+$" "~0123456789abcdef" tampered "${part}")
set(refusal "vellumgard-sim: record: The record's check does not match its commands: it was changed or damaged on its way.\n")
foreach(option --solve --analyse)
  run(${option} "${tampered}")
  if(NOT status EQUAL 2 OR NOT out STREQUAL "" OR NOT err STREQUAL refusal)
    message(FATAL_ERROR "${option} ${tampered}: status ${status}, stdout '${out}', stderr '${err}'")
  endif()
endforeach()
