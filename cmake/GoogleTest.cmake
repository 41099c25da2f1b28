# GoogleTest: the native build uses Debian's installed package; a cross build compiles
# Debian's googletest sources (/usr/src/googletest) with the cross compiler.
if(CMAKE_CROSSCOMPILING)
  set(VG_GOOGLETEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest sources for cross builds")
  if(NOT EXISTS "${VG_GOOGLETEST_SOURCE}/CMakeLists.txt")
    message(FATAL_ERROR "GoogleTest sources not found at ${VG_GOOGLETEST_SOURCE} "
                        "(Debian package: googletest)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory("${VG_GOOGLETEST_SOURCE}" "${CMAKE_BINARY_DIR}/_googletest" EXCLUDE_FROM_ALL)
  # GoogleTest 1.11 and later name their targets GTest::... themselves.
  foreach(library gtest gtest_main gmock)
    if(NOT TARGET GTest::${library})
      add_library(GTest::${library} ALIAS ${library})
    endif()
  endforeach()
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# vg_add_gtest(TARGET [PROPERTIES NAME VALUE...]): each test of the GoogleTest executable TARGET a
# CTest test of its own, listed when ctest runs rather than at build time, since a cross build's
# executables run only under Wine. There every test needs the Wine session, and takes a minute at
# most unless PROPERTIES say otherwise.
function(vg_add_gtest target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PROPERTIES")
  set(properties ${arg_PROPERTIES})
  set(discovery "")
  if(CMAKE_CROSSCOMPILING)
    set(properties ${VG_WINE_TEST_PROPERTIES} ${properties})
    set(discovery DISCOVERY_TIMEOUT ${VG_WINE_DISCOVERY_TIMEOUT})
  endif()
  if(properties)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES ${discovery}
                         PROPERTIES ${properties})
  else()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES ${discovery})
  endif()
endfunction()
