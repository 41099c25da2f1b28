# Run by CPack after it has made the packages (CPACK_POST_BUILD_SCRIPTS): each archive is
# rewritten by reproducible-zip.py, so that two builds of the same source give the same bytes.
if(NOT CPACK_VG_PYTHON)
  message(FATAL_ERROR "Packaging needs Python 3 (Debian package: python3)")
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  execute_process(
    COMMAND "${CPACK_VG_PYTHON}" "${CPACK_VG_REPRODUCIBLE_ZIP}" "${package}"
            "${CPACK_VG_ENTRY_TIME}"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${package} could not be made reproducible")
  endif()
endforeach()
