# The browser edition's build settings, included by the top-level
# CMakeLists.txt when the target is Emscripten (cmake/toolchains/emscripten.cmake).
# WebAssembly is a 32-bit target: size_t and long are 4 bytes.

if(VELMO_BUILD_TESTS)
  # GoogleTest built from its sources with em++ (Debian's package googletest
  # ships them); there is no system copy for WebAssembly. Without threads:
  # the tests run on Node.js's one thread.
  set(VELMO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
  if(NOT EXISTS ${VELMO_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest sources not found in ${VELMO_GOOGLETEST_SOURCE}"
      " (install the googletest package, or set VELMO_GOOGLETEST_SOURCE)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory(${VELMO_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # The test lists are read when the tests run, under Node.js.
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
  include(GoogleTest)
  function(gtest_discover_tests target)
    _gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120 ${ARGN})
  endfunction()
  # A test program is one .js with its .wasm inside: nothing to fetch, and
  # the heap may grow for the larger fixtures.
  add_link_options(-sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
endif()
