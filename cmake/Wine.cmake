# A cross build runs its Windows executables (the tests, and GoogleTest's discovery of them)
# through Wine, in a Wine prefix of its own under the build directory. scripts/wine-session.sh
# does the work; the emulator that CTest calls is a small generated script that names this
# build's session directory.
set(VG_WINE_SESSION "${CMAKE_BINARY_DIR}/wine" CACHE PATH
    "Wine session of this build: prefix, and the Xvfb started when there is no display")

configure_file("${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in" "${CMAKE_BINARY_DIR}/wine-run.sh"
               @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
               GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_BINARY_DIR}/wine-run.sh")

# Every Windows test needs the session; the last test to run ends it (the Xvfb it started and the
# prefix's wineserver), so nothing is left running after ctest.
add_test(NAME wine_session_end COMMAND "${PROJECT_SOURCE_DIR}/scripts/wine-session.sh" stop
                                       "${VG_WINE_SESSION}")
set_tests_properties(wine_session_end PROPERTIES FIXTURES_CLEANUP wine_session)
# A test that hangs (a message box nobody answers, a loop that does not end) fails after a minute.
set(VG_WINE_TEST_PROPERTIES FIXTURES_REQUIRED wine_session TIMEOUT 60)

# Discovery lists a test executable's tests by running it, and the first run of a new build
# makes the prefix first.
set(VG_WINE_DISCOVERY_TIMEOUT 120)
