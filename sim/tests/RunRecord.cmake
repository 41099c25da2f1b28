# A battle's record end to end through vellumgard-sim (SIM), for BATTLE (a path without .script):
# --record plays BATTLE.script as without it, BATTLE.expected, and adds the record as its last
# line; --replay of that record prints BATTLE.final, the state after the battle's last command;
# the same record with another check is refused with one line and exit status 2.
file(READ "${BATTLE}.expected" expected)
file(READ "${BATTLE}.final" final)

execute_process(COMMAND "${SIM}" --record INPUT_FILE "${BATTLE}.script"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
string(LENGTH "${expected}" played)
string(SUBSTRING "${out}" 0 ${played} outPlayed)
string(SUBSTRING "${out}" ${played} -1 lastLine)
if(NOT status EQUAL 0 OR NOT err STREQUAL "" OR NOT outPlayed STREQUAL expected
   OR NOT lastLine MATCHES "^record\t([A-Za-z0-9._~-]+)\n$")
  message(FATAL_ERROR "--record: status ${status}, stderr '${err}', output:\n${out}")
endif()
set(text "${CMAKE_MATCH_1}")

execute_process(COMMAND "${SIM}" --replay "${text}"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT err STREQUAL "" OR NOT out STREQUAL final)
  message(FATAL_ERROR "--replay ${text}: status ${status}, stderr '${err}', output:\n${out}")
endif()

string(REGEX REPLACE "~[0-9a-f]+$" "~0123456789abcdef" tampered "${text}")
execute_process(COMMAND "${SIM}" --replay "${tampered}"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
set(refusal "vellumgard-sim: record: The record's check does not match its commands: it was changed or damaged on its way.\n")
if(NOT status EQUAL 2 OR NOT out STREQUAL "" OR NOT err STREQUAL refusal)
  message(FATAL_ERROR "--replay ${tampered}: status ${status}, stdout '${out}', stderr '${err}'")
endif()
