# shellcheck shell=bash
# The whole-program tests' process kit, sourced by every edition's harness:
# a private temporary folder, the processes the test starts (each recorded
# with its PID and stopped by that PID when the test ends, whatever the
# outcome, in the reverse order of their start), the leftovers they started
# on demand, waits on conditions, and the check of the record line that a
# cleared level saves. Nothing here needs an X server.
#
# Exit status 77 means "skipped" (CTest SKIP_RETURN_CODE).

set -euo pipefail

[[ -z "${harnessKitLoaded:-}" ]] || return 0
harnessKitLoaded=1
readonly harnessSkip=77
readonly kitDir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
readonly harnessPython=/usr/bin/python3 # the system interpreter, which has Debian's modules

harnessPids=()       # processes started by this test, in start order
harnessNames=()      # a name for each, for the log
harnessStopHooks=()  # commands run before the recorded processes are stopped
harnessTmp=""

log() { printf '[%s] %s\n' "$(date +%H:%M:%S)" "$*"; }
fail() {
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}
skip() {
    printf 'SKIP: %s\n' "$*"
    exit "$harnessSkip"
}

# Skips the test unless every named command is available.
need_commands() {
    local cmd
    for cmd in "$@"; do
        command -v "$cmd" >/dev/null 2>&1 || skip "'$cmd' is not installed (scripts/install-deps.sh installs it)"
    done
}

need_python_module() {
    [[ -x "$harnessPython" ]] || skip "$harnessPython is missing"
    "$harnessPython" -c "$1" >/dev/null 2>&1 || skip "$2"
}

# harness_make_tmp KIND: the test's private folder, removed at the end, and
# the traps that stop everything the test started. Every process started
# from here on carries the folder in VELMO_HARNESS_RUN, so that what they
# leave behind can be found.
harness_make_tmp() {
    harnessTmp="$(mktemp -d "${TMPDIR:-/tmp}/velmo-$1.XXXXXXXX")"
    trap harness_cleanup EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    export VELMO_HARNESS_RUN="$harnessTmp"
    log "private folder $harnessTmp"
}

# harness_track PID NAME: records a process that the test started.
harness_track() {
    harnessPids+=("$1")
    harnessNames+=("$2")
    log "started $2 (PID $1)"
}

# harness_on_stop COMMAND...: runs the command first when the test ends
# (a server's own way of ending its clients, say).
harness_on_stop() {
    harnessStopHooks+=("$(printf '%q ' "$@")")
}

# is_running PID: the process exists and has not ended (a child that ended
# stays a zombie until it is reaped).
is_running() {
    local state
    state="$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" || return 1
    [[ -n "$state" && "$state" != "Z" ]]
}

# harness_stop PID: SIGTERM, then SIGKILL after five seconds; reaps it.
harness_stop() {
    local pid="$1" i
    if is_running "$pid"; then
        kill -TERM "$pid" 2>/dev/null || true
        for ((i = 0; i < 50; i++)); do
            is_running "$pid" || break
            sleep 0.1
        done
        if is_running "$pid"; then
            log "PID $pid ignored SIGTERM; sending SIGKILL"
            kill -KILL "$pid" 2>/dev/null || true
        fi
    fi
    wait "$pid" 2>/dev/null || true
}

# Processes started on demand by the recorded ones (an accessibility bus and
# its registry, an input method's conversion server, Wine's helpers) carry
# this run's marker in their environment; stops any that outlived their
# parent, by PID.
harness_stop_leftovers() {
    local dir pid entry
    local -a environment
    for dir in /proc/[0-9]*; do
        pid="${dir#/proc/}"
        [[ "$pid" == "$$" || "$pid" == "$BASHPID" ]] && continue
        environment=()
        { mapfile -d '' -t environment <"$dir/environ"; } 2>/dev/null || continue
        for entry in "${environment[@]}"; do
            if [[ "$entry" == "VELMO_HARNESS_RUN=$harnessTmp" ]]; then
                log "stopping leftover PID $pid ($(cat "$dir/comm" 2>/dev/null || echo '?'))"
                harness_stop "$pid"
                break
            fi
        done
    done
}

harness_cleanup() {
    local rc=$? i hook logfile
    trap - EXIT INT TERM
    set +e
    for hook in "${harnessStopHooks[@]}"; do
        eval "$hook" >/dev/null 2>&1
    done
    for ((i = ${#harnessPids[@]} - 1; i >= 0; i--)); do
        harness_stop "${harnessPids[i]}"
    done
    if [[ -n "$harnessTmp" ]]; then
        harness_stop_leftovers
        if ((rc != 0 && rc != harnessSkip)); then
            for logfile in "$harnessTmp"/*.log; do
                [[ -s "$logfile" ]] || continue
                printf '\n----- %s -----\n' "$(basename "$logfile")"
                tail -n 60 "$logfile"
            done
        fi
        rm -rf "$harnessTmp"
    fi
    exit "$rc"
}

# wait_until SECONDS COMMAND...: runs the command every 50 ms until it
# succeeds (status 0) or SECONDS have passed (status 1).
wait_until() {
    local seconds="$1" i
    shift
    for ((i = 0; i < seconds * 20; i++)); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

# Waits up to $2 seconds (default 10) for the file $1 to be non-empty.
wait_for_file() {
    wait_until "${2:-10}" test -s "$1"
}

# wait_for_exit PID SECONDS: waits for a process that the test started
# to end; sets exitStatus.
wait_for_exit() {
    local pid="$1" seconds="$2" i
    for ((i = 0; i < seconds * 10; i++)); do
        if ! is_running "$pid"; then
            exitStatus=0
            wait "$pid" || exitStatus=$?
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# check_record_line FILE LEVEL SHOWN: the first line of the record file is
# the record of a cleared LEVEL, in CP932 and ending in CR LF, and its time
# and password are among the captions SHOWN (one a line). Sets
# recordSeconds and recordPassword; fails the test otherwise.
check_record_line() {
    local answer
    answer="$("$harnessPython" "$kitDir/playkit/record.py" "$1" "$2" <<<"$3")" || fail "the record line is wrong"
    recordSeconds="$(sed -n 1p <<<"$answer")"
    recordPassword="$(sed -n 2p <<<"$answer")"
    log "record line of $2: $recordSeconds s, password $recordPassword"
}
