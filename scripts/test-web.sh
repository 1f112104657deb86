#!/usr/bin/env bash
# The browser edition's toolkit-free unit tests: the game's libraries and
# the browser edition's own toolkit-free parts built with Emscripten
# (WebAssembly is 32-bit: size_t and long are 4 bytes) and run under
# Node.js, one step per call.
#   usage: scripts/test-web.sh build|unit
# The build (the CMake preset web) lies in build-test-web/.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELMO_WEB_TEST_BUILD:-$root/build-test-web}"
jobs="${VELMO_JOBS:-$(nproc)}"
((jobs <= 6)) || jobs=6
# emcc runs on Node.js and needs Debian's modules for it.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

case "${1:-}" in
build)
    rm -rf "$build"
    (cd "$root" && cmake --preset web -B "$build") &&
        cmake --build "$build" --parallel "$jobs"
    ;;
unit)
    ctest --test-dir "$build" -L unit --output-on-failure --parallel "$jobs" --timeout 300
    ;;
*)
    echo "usage: scripts/test-web.sh build|unit" >&2
    exit 2
    ;;
esac
