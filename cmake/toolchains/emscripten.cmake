# Builds the browser edition with Debian's Emscripten (emcc / em++).
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/emscripten.cmake
# Emscripten's own platform file does the work; this adds what Debian's
# package and Node.js need around it.
set(VELMO_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "Emscripten's installation folder")
include(${VELMO_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

# emcc runs parts of itself on Node.js, which must find Debian's JavaScript
# modules (acorn); a Node.js from elsewhere does not search their folder.
set(VELMO_NODE_PATH /usr/share/nodejs CACHE PATH "Folder of Debian's Node.js modules")
set(CMAKE_C_COMPILER_LAUNCHER env NODE_PATH=${VELMO_NODE_PATH})
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=${VELMO_NODE_PATH})
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=${VELMO_NODE_PATH})
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=${VELMO_NODE_PATH})

# Test programs run under Node.js. Node's own fetch cannot load the .wasm
# from a file path, so it is turned off and Emscripten reads the file.
find_program(VELMO_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VELMO_NODE} --no-experimental-fetch)
