# The Windows edition's build settings, included by the top-level
# CMakeLists.txt when the target is Windows (cross-built with
# cmake/toolchains/mingw-w64-x86_64.cmake, or on Windows itself).
enable_language(RC)

# Windows 10 and later, wide-character API throughout.
add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN
  _WIN32_WINNT=0x0A00 WINVER=0x0A00)

if(CMAKE_CROSSCOMPILING)
  # Test programs and benchmarks run under Wine, in a prefix of this build's own.
  set(VELMO_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
  set(VELMO_WINE_RUN ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VELMO_WINE_RUN} --capture --prefix ${VELMO_WINE_PREFIX})
endif()

if(VELMO_BUILD_TESTS)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  include(${PROJECT_SOURCE_DIR}/cmake/GoogleTestFromSource.cmake)

  if(CMAKE_CROSSCOMPILING)
    # The Wine prefix is made once, during the build (about 15 s), so that
    # reading the test lists does not wait for it.
    add_custom_command(OUTPUT ${VELMO_WINE_PREFIX}/system.reg
      COMMAND ${VELMO_WINE_RUN} --prefix ${VELMO_WINE_PREFIX} --init
      COMMENT "Making the Wine prefix for the tests"
      VERBATIM)
    add_custom_target(velmo_wine_prefix ALL DEPENDS ${VELMO_WINE_PREFIX}/system.reg)
  endif()
endif()
