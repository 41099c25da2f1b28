# Writes the record of every script in SCRIPTS (a list) into DIR, one file each, with
# vellumgard-sim --record (SIM): seeds for the record fuzzer of this build's format. The records
# of RECORDS (files of one line, of the formats it reads too) go there as they are, without the
# line's end.
file(MAKE_DIRECTORY "${DIR}")
foreach(script IN LISTS SCRIPTS)
  execute_process(COMMAND "${SIM}" --record INPUT_FILE "${script}"
                  OUTPUT_VARIABLE out RESULT_VARIABLE status)
  if(status EQUAL 0)
    if(NOT out MATCHES "record\t([^\n]*)\n$")
      message(FATAL_ERROR "no record in the output for ${script}")
    endif()
    get_filename_component(name "${script}" NAME_WE)
    file(WRITE "${DIR}/${name}.record" "${CMAKE_MATCH_1}")
  endif()
endforeach()
foreach(record IN LISTS RECORDS)
  file(READ "${record}" text)
  string(STRIP "${text}" text)
  get_filename_component(name "${record}" NAME_WE)
  file(WRITE "${DIR}/${name}-1.0.0.record" "${text}")
endforeach()
