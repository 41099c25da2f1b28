# The players' packages. An edition's build installs what a player gets into the component
# "player" and then calls vg_package(SUFFIX): `cpack` (or the package preset release-EDITION)
# makes Vellumgard-<version>-<SUFFIX>.zip of that component alone, with its files at the top of
# the archive, so that Windows's "Extract All" gives one folder holding them.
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
  include(CPack)
endmacro()
