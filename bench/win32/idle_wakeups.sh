#!/usr/bin/env bash
# How often the Windows edition wakes on the title screen at rest, under
# Wine on a private X server, beside a bare Win32 window measured at the
# same time in the same prefix: the context switches per second of each
# process (every thread, from /proc/PID/task/*/status), over SECONDS, REPS
# times, as min / median / max. A program that sleeps until its next
# message wakes 0 times a second.
#   usage: idle_wakeups.sh VELMO_EXE IDLE_WINDOW_EXE [SECONDS] [REPS]
# Every process started here is recorded by its id and stopped by it (the
# tests' kit, tests/support); the prefix's Wine processes end with
# `wineserver -k` for that prefix.
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/support/xsession.sh"

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
wineRun="$root/scripts/wine-run.sh"
game="$(realpath "$1")"
idle="$(realpath "$2")"
seconds="${3:-10}"
reps="${4:-3}"

need_commands Xvfb xauth xdotool wineserver python3
harness_make_tmp idle
tmp="$harnessTmp"
end_prefix() { wineserver -k 2>/dev/null || true; }
harness_on_stop end_prefix

export HOME="$tmp/home" WINEPREFIX="$tmp/prefix" WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
export LANG=C.UTF-8
mkdir -p "$HOME" "$tmp/work"
harness_start_x
"$wineRun" --prefix "$WINEPREFIX" --init
wineserver -p -f >/dev/null 2>&1 &
harness_track $! wineserver

# Starts a program in the working folder and waits for its window; its id
# is left in $started.
started=""
start() {
    local exe="$1" title="$2" pid
    (cd "$tmp/work" && exec "$wineRun" --prefix "$WINEPREFIX" "$exe") >>"$tmp/programs.log" 2>&1 &
    pid=$!
    harness_track "$pid" "$(basename "$exe")"
    started="$pid"
    wait_for_window "$pid" 60 --name "$title" || fail "$exe showed no window '$title'"
}
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ {n += $2} END {print n + 0}'
}

start "$idle" '^Velmo idle window$'
idlePid="$started"
start "$game" '^Velmo$'
gamePid="$started"
# The title labels slide in, then the title rests.
sleep 5

results=()
for ((rep = 1; rep <= reps; rep++)); do
    g0="$(switches "$gamePid")"
    i0="$(switches "$idlePid")"
    t0="$(date +%s.%N)"
    sleep "$seconds"
    g1="$(switches "$gamePid")"
    i1="$(switches "$idlePid")"
    t1="$(date +%s.%N)"
    results+=("$g0 $g1 $i0 $i1 $t0 $t1")
done

python3 - "${results[@]}" <<'PY'
import statistics, sys
game, idle = [], []
for line in sys.argv[1:]:
    g0, g1, i0, i1, t0, t1 = map(float, line.split())
    game.append((g1 - g0) / (t1 - t0))
    idle.append((i1 - i0) / (t1 - t0))
def figures(values):
    return f"{min(values):7.1f} / {statistics.median(values):7.1f} / {max(values):7.1f}"
print("wake-ups per second on the title at rest (min / median / max)")
print(f"  Velmo                 {figures(game)}")
print(f"  bare Win32 window     {figures(idle)}")
base = statistics.median(idle)
ratio = statistics.median(game) / base if base > 0 else (1.0 if statistics.median(game) == 0 else float("inf"))
print(f"  ratio (median)        {ratio:7.2f}x the bare window")
PY
