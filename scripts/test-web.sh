#!/usr/bin/env bash
# The browser edition's tests, one step per call:
#   build  the game's libraries and the browser edition's own toolkit-free
#          parts built with Emscripten (WebAssembly is 32-bit: size_t and
#          long are 4 bytes), with warnings as errors, in build-test-web/
#          (the CMake preset web);
#   unit   their unit tests, run under Node.js;
#   view   the page's view in headless Chromium (tests/web/view), on the
#          site that scripts/build-web.sh builds.
#   usage: scripts/test-web.sh build|unit|view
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
view)
    cd "$root" || exit 1
    if [[ ! -d node_modules/playwright-core || package-lock.json -nt node_modules/.package-lock.json ]]; then
        npm ci --no-audit --no-fund || exit 1
    fi
    "$root/scripts/build-web.sh" >/dev/null || exit 1
    VELMO_SITE="${VELMO_SITE:-$root/build-web/site}" \
        node --test --test-concurrency=1 tests/web/view/
    ;;
*)
    echo "usage: scripts/test-web.sh build|unit|view" >&2
    exit 2
    ;;
esac
