# shellcheck shell=bash
# The whole-program tests' X kit, sourced by the harnesses of the editions
# that draw on an X server (the Linux edition, and the Windows edition under
# Wine): a private X server and a window manager, both recorded and stopped
# by PID with the rest of the test (processes.sh).

source "$(dirname "${BASH_SOURCE[0]}")/processes.sh"

# harness_start_x: a private X server (Xvfb) with an authorization cookie of
# its own; sets DISPLAY and XAUTHORITY. The server picks a free display and
# names it on a pipe (-displayfd), so no display number is guessed; it keeps
# running when its last client goes (-noreset), so a test can start the game
# again on it. The screen is $harnessScreen (default 1280x1024x24).
harness_start_x() {
    local cookie pid ready="$harnessTmp/xvfb-display"
    need_commands Xvfb xauth
    export XAUTHORITY="$harnessTmp/Xauthority"
    cookie="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
    # The server reads every cookie of its file when it starts, whatever
    # display an entry names; the clients' entry follows once it is known.
    : >"$XAUTHORITY"
    xauth -q -f "$XAUTHORITY" add "velmo-test/unix:0" MIT-MAGIC-COOKIE-1 "$cookie"
    Xvfb -displayfd 3 -noreset -nolisten tcp -auth "$XAUTHORITY" \
        -screen 0 "${harnessScreen:-1280x1024x24}" 3>"$ready" >"$harnessTmp/xvfb.log" 2>&1 &
    pid=$!
    harness_track "$pid" Xvfb
    x_ready() { [[ -s "$ready" ]] || ! is_running "$pid"; }
    wait_until 20 x_ready
    [[ -s "$ready" ]] || fail "Xvfb did not start (see xvfb.log)"
    export DISPLAY=":$(head -n 1 "$ready")"
    xauth -q -f "$XAUTHORITY" add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie"
    log "X server on $DISPLAY"
}

# harness_start_window_manager: Openbox on the test's X server; fails the
# test unless it has taken the screen (its check window on the root).
harness_start_window_manager() {
    need_commands openbox xprop
    openbox --sm-disable >"$harnessTmp/openbox.log" 2>&1 &
    harness_track $! openbox
    wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    wait_until 20 wm_ready || fail "the window manager did not start (see openbox.log)"
}

# wait_for_window PID SECONDS SEARCH...: waits for a window that
# `xdotool search SEARCH...` finds while the process PID runs; sets
# foundWindow to the first found. Fails the test when the process ends
# first; status 1 when no window shows in time.
wait_for_window() {
    local pid="$1" seconds="$2" i ids
    shift 2
    foundWindow=""
    for ((i = 0; i < seconds * 10; i++)); do
        ids="$(xdotool search "$@" 2>/dev/null || true)"
        if [[ -n "$ids" ]]; then
            foundWindow="$(head -n 1 <<<"$ids")"
            return 0
        fi
        is_running "$pid" || fail "the program (PID $pid) ended before its window appeared"
        sleep 0.1
    done
    return 1
}
