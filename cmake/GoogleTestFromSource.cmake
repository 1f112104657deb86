# GoogleTest built from its sources with the target's compiler (Debian's
# package googletest ships them), for targets with no system copy to link:
# Windows and WebAssembly. Their test programs run under an emulator (Wine,
# Node.js), so their test lists are read when the tests run, not at build
# time, with a longer wait than GoogleTest's 5 s: a program's start under
# Wine on a busy machine can take longer.
set(VELMO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
if(NOT EXISTS ${VELMO_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest sources not found in ${VELMO_GOOGLETEST_SOURCE}"
    " (install the googletest package, or set VELMO_GOOGLETEST_SOURCE)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${VELMO_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
include(GoogleTest)
function(gtest_discover_tests target)
  _gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120 ${ARGN})
endfunction()
