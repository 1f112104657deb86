#!/usr/bin/env bash
# Velmo's test command. Installs every dependency (scripts/install-deps.sh
# all), checks the formatting and the layering of the libraries first (a
# slip there stops the run within seconds), then builds from scratch with
# warnings as errors and AddressSanitizer + UndefinedBehaviorSanitizer (the
# CMake preset `test`) and runs every test (unit tests, offscreen Qt view
# tests, whole-program tests under Xvfb, the install) and clang-tidy. The
# record file's crash injection, the soak of the game core and the fuzz
# targets (preset `fuzz`) run as steps of their own, briefly; --long (or
# VELMO_LONG=1) runs them for long. Then it builds the Debian package and
# checks it (lintian, install, start, purge), builds the benchmarks
# optimised (preset `bench`) and runs each once, and cross-builds the
# Windows edition (preset `windows`) and runs its unit, view and
# whole-program tests and its benchmark under Wine and makes its packages,
# and builds the browser edition with Emscripten (preset `web`) and runs
# its unit tests under Node.js and the whole program in headless Chromium,
# then in a Chromium window typed into through fcitx5 with Mozc.
# Prints the time of each step; exits non-zero when any step fails.
#   usage: scripts/test.sh [--long]
set -uo pipefail

# The long runs: --long or VELMO_LONG (anything but empty or 0), read here
# alone. VELMO_LONG goes on to the programs as 1 or 0: the crash injections
# and the soak choose their own lengths by it.
long=0
[[ -n "${VELMO_LONG:-}" && "${VELMO_LONG:-}" != 0 ]] && long=1
for arg in "$@"; do
    case "$arg" in
        --long) long=1 ;;
        *)
            echo "usage: scripts/test.sh [--long]" >&2
            exit 2
            ;;
    esac
done
export VELMO_LONG=$long
fuzzSeconds=20
((long)) && fuzzSeconds=300

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root" || exit 1
# The folders of the presets test, bench and fuzz (CMakePresets.json).
build="$root/build-test"
benchBuild="$build/bench-release"
fuzzBuild="$build/fuzz"

# Parallel jobs: VELMO_JOBS when set (a machine shared with others), else
# one per core, fewer when memory is short (a sanitizer build of a Qt
# source takes up to about 1.5 GiB). The Windows steps take the same.
cores="$(nproc)"
availableKiB="$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo)"
jobs=$((availableKiB / (1536 * 1024)))
((jobs > cores)) && jobs=$cores
[[ -n "${VELMO_JOBS:-}" ]] && jobs=$VELMO_JOBS
((jobs < 1)) && jobs=1
export VELMO_JOBS=$jobs

summary=()
failed=0
started=$SECONDS

# step NAME COMMAND...: runs one step, records its outcome and duration.
step() {
    local name="$1" begin=$SECONDS rc=0
    shift
    printf '\n==> %s\n' "$name"
    "$@" || rc=$?
    local took=$((SECONDS - begin))
    if ((rc == 0)); then
        summary+=("$(printf '  %-30s ok      %4d s' "$name" "$took")")
    elif ((rc == 77)); then
        # A test that finds a program it needs missing skips itself.
        summary+=("$(printf '  %-30s skipped %4d s  (a program it needs is missing)' "$name" "$took")")
        rc=0
    else
        summary+=("$(printf '  %-30s FAILED  %4d s  (status %d)' "$name" "$took" "$rc")")
        failed=1
    fi
    return "$rc"
}
skipped() {
    summary+=("$(printf '  %-30s skipped (%s)' "$1" "$2")")
}

configure() {
    rm -rf "$build"
    cmake --preset test
}

build_all() {
    cmake --build --preset test --parallel "$jobs"
}

run_tests() {
    # The sanitizers stop at the first error and report it in the test output.
    ASAN_OPTIONS="${ASAN_OPTIONS:-detect_stack_use_after_return=1}" \
        UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
        ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 600
}

# clang-tidy over every first-party translation unit of the test build, with
# every finding an error (.clang-tidy). It starts once the build is done and
# runs beside the steps after it at the machine's idle priority (SCHED_IDLE,
# else nice 19), in the time their whole-program tests spend waiting on
# levels played in real time, X servers, Wine and browsers; the step
# "clang-tidy" at the end waits for it and reports what it found. It is a
# process group of its own (job control, for this one command), stopped by
# its id if this script ends first; not a session of its own, since the
# kernel's autogroups would then give it a fair share of the processor
# whatever its priority.
tidyPid=""
start_clang_tidy() {
    local lowest=(nice -n 19)
    chrt --idle 0 true 2>/dev/null && lowest=(chrt --idle 0 nice -n 19)
    set -m
    "${lowest[@]}" run-clang-tidy-14 -p "$build" -quiet -j "$jobs" \
        "^$root/(src|tests|bench)/" >"$build/clang-tidy.log" 2>&1 &
    tidyPid=$!
    set +m
}
stop_clang_tidy() {
    [[ -n "$tidyPid" ]] && kill -- "-$tidyPid" 2>/dev/null
}
trap stop_clang_tidy EXIT
finish_clang_tidy() {
    local rc=0
    wait "$tidyPid" || rc=$?
    tidyPid=""
    grep -E '(warning|error):' "$build/clang-tidy.log" | sort -u
    ((rc == 0)) && echo "clang-tidy: no findings"
    return "$rc"
}

first_party_sources() {
    find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort
}

check_format() {
    local files
    mapfile -t files < <(first_party_sources)
    ((${#files[@]} > 0)) || return 0
    clang-format --dry-run --Werror "${files[@]}"
}

# Each library includes only what the layering table allows: no toolkit or
# backend in the game, no game in the toolkit-free layers, no backend in
# another.
check_layering() {
    python3 "$root/tools/layering/check_layering.py"
}

sanitized() {
    ASAN_OPTIONS="${ASAN_OPTIONS:-detect_stack_use_after_return=1}" \
        UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" "$@"
}

# A saving process killed at random instants; the record file must stay
# whole (300 kills, 10000 long).
run_crash_injection() {
    sanitized "$build/tests/qt/velmo_save_crash"
}

# Random play over virtual time with every invariant checked after every
# event (15000 virtual seconds, 100000 long); each broken invariant is
# reported once with the seed that repeats the run.
run_soak() {
    sanitized "$build/tests/play/velmo_soak" --keep-going
}

# The libFuzzer targets: a clang build of their own, then each target for
# 20 s (300 s long) from the seeds in tests/fuzz/corpus.
build_fuzzers() {
    cmake --preset fuzz >/dev/null && cmake --build --preset fuzz --parallel "$jobs"
}

run_fuzzers() {
    "$root/tests/fuzz/run.sh" "$fuzzBuild" "$fuzzSeconds"
}

build_benchmarks() {
    cmake --preset bench >/dev/null && cmake --build --preset bench --parallel "$jobs"
}

run_benchmarks() {
    local list="$benchBuild/bench/benchmarks.txt" program rc=0
    [[ -f "$list" ]] || {
        echo "no benchmark list at $list"
        return 1
    }
    while IFS= read -r program; do
        [[ -n "$program" ]] || continue
        printf -- '--- %s\n' "$(basename "$program")"
        timeout 600 "$program" || {
            echo "$(basename "$program") failed"
            rc=1
        }
    done <"$list"
    return "$rc"
}

echo "scripts/test.sh: $cores cores, $((availableKiB / 1024)) MiB available, $jobs parallel jobs"

step "install dependencies" scripts/install-deps.sh all
# The quick checks first: a formatting or layering slip stops the run here.
quick=0
step "format check" check_format || quick=1
step "layering check" check_layering || quick=1
if ((quick)); then
    printf '\n==> Summary (%d s in all)\n' "$((SECONDS - started))"
    printf '%s\n' "${summary[@]}"
    echo "scripts/test.sh: FAILED in the quick checks; fix them first"
    exit 1
fi
tidy=0
if step "configure (sanitizers)" configure && step "build" build_all; then
    start_clang_tidy
    tidy=1
    step "tests (ctest)" run_tests
    step "record file crash injection" run_crash_injection
    step "soak of the game core" run_soak
else
    skipped "tests (ctest)" "the build failed"
    skipped "clang-tidy" "the build failed"
    skipped "record file crash injection" "the build failed"
    skipped "soak of the game core" "the build failed"
fi
if step "build fuzz targets" build_fuzzers; then
    step "fuzz targets" run_fuzzers
else
    skipped "fuzz targets" "their build failed"
fi
step "Debian package" tests/package/package_test.sh
if [[ -f bench/CMakeLists.txt ]] && step "build benchmarks" build_benchmarks; then
    step "run benchmarks" run_benchmarks
else
    skipped "run benchmarks" "no benchmarks built"
fi

# The Windows edition: cross-built with mingw-w64, tested under Wine.
if step "Windows build" scripts/test-windows.sh build; then
    step "Windows unit tests (Wine)" scripts/test-windows.sh unit
    step "Windows view tests (Wine)" scripts/test-windows.sh view
    step "Windows desktop tests (Wine)" scripts/test-windows.sh desktop
    step "Windows benchmarks (Wine)" scripts/test-windows.sh bench
else
    skipped "Windows tests" "the Windows build failed"
fi
step "Windows packages" scripts/test-windows.sh packages

# The browser edition: the toolkit-free unit tests built with Emscripten and
# run under Node.js, then the whole program in headless Chromium, then in a
# Chromium window on Xvfb, typed into through fcitx5 with Mozc.
if step "browser unit build" scripts/test-web.sh build; then
    step "browser unit tests (Node.js)" scripts/test-web.sh unit
else
    skipped "browser unit tests (Node.js)" "their build failed"
fi
if step "browser site" scripts/build-web.sh; then
    step "browser view tests (Chromium)" scripts/test-web.sh view
    step "browser tests (Chromium)" env VELMO_SITE="$root/build-web/site" scripts/test-web-browser.sh
    step "browser input method (Mozc)" tests/web/ime/input_method_test.sh "$root/build-web/site"
else
    skipped "browser tests (Chromium)" "the site's build failed"
fi
((tidy)) && step "clang-tidy" finish_clang_tidy

printf '\n==> Summary (%d s in all)\n' "$((SECONDS - started))"
printf '%s\n' "${summary[@]}"
if ((failed)); then
    echo "scripts/test.sh: FAILED"
    exit 1
fi
echo "scripts/test.sh: all steps passed"
