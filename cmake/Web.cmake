# The browser edition's build settings, included by the top-level
# CMakeLists.txt when the target is Emscripten (cmake/toolchains/emscripten.cmake).
# WebAssembly is a 32-bit target: size_t and long are 4 bytes.

if(VELMO_BUILD_TESTS)
  # Without threads: the tests run on Node.js's one thread.
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  include(${PROJECT_SOURCE_DIR}/cmake/GoogleTestFromSource.cmake)
  # A test program is one .js with its .wasm inside: nothing to fetch, and
  # the heap may grow for the larger fixtures.
  add_link_options(-sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
endif()
