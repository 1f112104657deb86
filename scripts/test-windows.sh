#!/usr/bin/env bash
# The Windows edition's part of scripts/test.sh, one step per call: a
# cross-build with warnings as errors (the CMake preset windows), its unit
# tests under Wine (ctest label unit), the form view's tests and the
# whole-program tests under Wine on Xvfb (view, desktop: wine.window,
# wine.normal_level), the benchmarks under Wine (the tick rate, and the
# wake-ups of the title at rest beside a bare window, and the real game
# beside a bare Win32 mover), and the packages (portable zip and installer,
# the preset windows-release).
#   usage: scripts/test-windows.sh build|unit|view|desktop|bench|packages
# The build lies in build-test-windows/, the packages' build and output in
# build-test-windows/release/.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-test-windows"
prefix="$build/wine-prefix"
wineRun="$root/scripts/wine-run.sh"
jobs="${VELMO_JOBS:-$(nproc)}"
((jobs <= 4)) || jobs=4

# Runs a command with the build's Wine prefix served by one wineserver, so
# that each test program starts quickly; ends that wineserver afterwards.
with_wineserver() {
    local rc=0
    WINEPREFIX="$prefix" wineserver -p 2>/dev/null || true
    "$@" || rc=$?
    "$wineRun" --kill --prefix "$prefix"
    return "$rc"
}

case "${1:-}" in
build)
    rm -rf "$build"
    (cd "$root" && cmake --preset windows && cmake --build --preset windows --parallel "$jobs")
    ;;
unit)
    with_wineserver ctest --test-dir "$build" -L unit --output-on-failure --parallel "$jobs" \
        --timeout 300
    ;;
view)
    ctest --test-dir "$build" -L view --output-on-failure --parallel 1 --timeout 300
    ;;
desktop)
    # One at a time: the whole-level test races the falling words, and Wine
    # on a loaded machine falls behind them.
    ctest --test-dir "$build" -L desktop --output-on-failure --parallel 1 --timeout 600
    ;;
bench)
    # The tick driver alone, the title at rest beside a bare window, then the
    # real game beside a bare Win32 mover (two prefixes of its own, kept in
    # the build folder between runs).
    with_wineserver "$wineRun" --prefix "$prefix" "$build/bench/win32/velmo_win32_tick_bench.exe" 3 &&
        "$root/bench/win32/idle_wakeups.sh" "$build/velmo.exe" \
            "$build/bench/win32/velmo_win32_idle_window.exe" 10 3 &&
        /usr/bin/python3 "$root/bench/win32/wine_play_bench.py" --game "$build/velmo.exe" \
            --mover "$build/bench/win32/velmo_win32_mover.exe" \
            --probe "$build/tests/win32/velmo_probe.exe" --wine-run "$wineRun" \
            --prefixes "$build/bench-prefixes"
    ;;
packages)
    VELMO_WINDOWS_BUILD="$build/release" VELMO_JOBS="$jobs" \
        "$root/scripts/build-windows.sh" "$build/release/dist"
    ;;
*)
    echo "usage: scripts/test-windows.sh build|unit|view|desktop|bench|packages" >&2
    exit 2
    ;;
esac
