# The players' packages. An edition's build installs what a player gets into the component
# "player" and then calls vg_package(SUFFIX): `cpack` (or the package preset release-EDITION)
# makes Vellumgard-<version>-<SUFFIX>.zip of that component alone, with its files at the top of
# the archive, so that Windows's "Extract All" gives one folder holding them.
#
# The archive's bytes depend on nothing but its files (cmake/reproducible-zip.py, which needs
# Python): every entry is dated SOURCE_DATE_EPOCH as it was when the build was configured, or
# where it was not set, the time of the source's last commit. scripts/release.sh sets it to that
# commit's time itself.
find_package(Python3 COMPONENTS Interpreter)

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(VG_ENTRY_TIME "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(
    COMMAND git log -1 --pretty=%ct
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE VG_ENTRY_TIME
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET
    RESULT_VARIABLE no_commit)
  if(no_commit)
    message(STATUS "No git history and no SOURCE_DATE_EPOCH: the packages' entries are dated "
                   "1980-01-01, the earliest time a ZIP entry can hold")
    set(VG_ENTRY_TIME 315532800)
  endif()
endif()
if(NOT VG_ENTRY_TIME MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is to be seconds since 1970, not \"${VG_ENTRY_TIME}\"")
endif()

macro(vg_package suffix)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
  set(CPACK_PACKAGE_VENDOR "the Vellumgard developers")
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_FILE_NAME "${PROJECT_NAME}-${PROJECT_VERSION}-${suffix}")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  # Only the player's component: nothing else the build may install (GoogleTest, say) comes in.
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};player;/")
  set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/packages")
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/ReproducibleZip.cmake)
  set(CPACK_VG_PYTHON ${Python3_EXECUTABLE})
  set(CPACK_VG_REPRODUCIBLE_ZIP ${PROJECT_SOURCE_DIR}/cmake/reproducible-zip.py)
  set(CPACK_VG_ENTRY_TIME ${VG_ENTRY_TIME})
  include(CPack)
endmacro()
