# Shared harness of the Windows edition's whole-program tests, sourced by
# each test script: a private X server, a Wine prefix of the test's own in
# its temporary folder (with its own wineserver), a private home and a
# working folder for the game. Every process started here is recorded with
# its PID and stopped by that PID when the test ends; the prefix's Wine
# processes end with `wineserver -k` for that prefix.
#
# Exit status 77 means "skipped" (CTest SKIP_RETURN_CODE).

set -euo pipefail

readonly harnessSkip=77
readonly harnessDir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
readonly harnessRoot="$(cd "$harnessDir/../.." && pwd)"
readonly harnessPython=/usr/bin/python3
readonly wineRun="$harnessRoot/scripts/wine-run.sh"

harnessPids=()
harnessNames=()
harnessTmp=""
gamePid=""

log() { printf '[%s] %s\n' "$(date +%H:%M:%S)" "$*"; }
fail() {
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}
skip() {
    printf 'SKIP: %s\n' "$*"
    exit "$harnessSkip"
}

need_commands() {
    local cmd
    for cmd in "$@"; do
        command -v "$cmd" >/dev/null 2>&1 || skip "'$cmd' is not installed (scripts/install-deps.sh installs it)"
    done
}

harness_track() {
    harnessPids+=("$1")
    harnessNames+=("$2")
}

harness_cleanup() {
    local status=$? i
    if [[ -n "${WINEPREFIX:-}" && -d "${WINEPREFIX:-}" ]]; then
        wineserver -k 2>/dev/null || true
    fi
    for ((i = ${#harnessPids[@]} - 1; i >= 0; i--)); do
        if kill -0 "${harnessPids[i]}" 2>/dev/null; then
            kill "${harnessPids[i]}" 2>/dev/null || true
            wait "${harnessPids[i]}" 2>/dev/null || true
        fi
    done
    if ((status != 0)) && [[ -n "$harnessTmp" && -f "$harnessTmp/game.log" ]]; then
        echo "--- game output"
        tail -n 30 "$harnessTmp/game.log" || true
    fi
    if [[ -n "$harnessTmp" && -d "$harnessTmp" ]]; then
        rm -rf "$harnessTmp"
    fi
    exit "$status"
}

# harness_init GAME_EXE PROBE_EXE: folders, X server, Wine prefix.
harness_init() {
    velmoExe="$1"
    probeExe="$2"
    [[ -f "$velmoExe" ]] || fail "game program '$velmoExe' is missing"
    [[ -f "$probeExe" ]] || fail "probe program '$probeExe' is missing"
    need_commands Xvfb xdotool xmodmap wineserver iconv
    [[ -x "$harnessPython" ]] || skip "$harnessPython is missing"
    command -v wine64 >/dev/null 2>&1 || [[ -x /usr/lib/wine/wine64 ]] || command -v wine >/dev/null 2>&1 ||
        skip "Wine is not installed (scripts/install-deps.sh installs it)"

    harnessTmp="$(mktemp -d "${TMPDIR:-/tmp}/velmo-wine.XXXXXXXX")"
    trap harness_cleanup EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM

    export HOME="$harnessTmp/home"
    export WINEPREFIX="$harnessTmp/prefix"
    export WINEDLLOVERRIDES="mscoree,mshtml="
    export WINEDEBUG=-all
    export LANG=C.UTF-8
    unset LC_ALL LANGUAGE WAYLAND_DISPLAY
    mkdir -p "$HOME"
    workDir="$harnessTmp/work"
    mkdir -p "$workDir"
    log "private folder $harnessTmp"

    # The X server picks a free display and tells it on a pipe.
    local displayFile="$harnessTmp/display"
    Xvfb -displayfd 6 -screen 0 1280x1024x24 -nolisten tcp 6>"$displayFile" >"$harnessTmp/xvfb.log" 2>&1 &
    harness_track $! Xvfb
    local waited=0
    while [[ ! -s "$displayFile" ]]; do
        ((waited++ < 100)) || fail "Xvfb did not start"
        sleep 0.1
    done
    export DISPLAY=":$(head -n 1 "$displayFile")"
    log "X server on $DISPLAY"

    # The prefix's own wineserver, kept running for the whole test so that
    # every Wine start (the game, the probe, reg) is quick.
    log "making the Wine prefix (about 15 s)"
    "$wineRun" --prefix "$WINEPREFIX" --init
    wineserver -p -f >"$harnessTmp/wineserver.log" 2>&1 &
    harness_track $! wineserver
}

# Runs a Windows program of the test in the prefix (reg, the probe).
wine_run() {
    "$wineRun" --prefix "$WINEPREFIX" "$@"
}

game() {
    "$harnessPython" "$harnessDir/wine_game.py" --wine "$wineRun" --prefix "$WINEPREFIX" \
        --probe "$probeExe" --window "${gameWindow:-}" "$@"
}

# Starts the game in the working folder and waits for its main window.
harness_start_game() {
    (cd "$workDir" && exec "$wineRun" --prefix "$WINEPREFIX" "$velmoExe") >>"$harnessTmp/game.log" 2>&1 &
    gamePid=$!
    harness_track "$gamePid" velmo
    local waited=0
    gameWindow=""
    while [[ -z "$gameWindow" ]]; do
        ((waited++ < 300)) || fail "the game's window did not appear"
        kill -0 "$gamePid" 2>/dev/null || fail "the game ended at start-up"
        gameWindow="$(xdotool search --name '^Velmo$' 2>/dev/null | head -n 1 || true)"
        sleep 0.1
    done
    xdotool windowfocus --sync "$gameWindow" 2>/dev/null || true
    log "game window $gameWindow (pid $gamePid)"
}

# Waits up to SECONDS for the game's process to end.
harness_wait_game_end() {
    local seconds="$1" waited=0
    while kill -0 "$gamePid" 2>/dev/null; do
        ((waited++ < seconds * 10)) || return 1
        sleep 0.1
    done
    wait "$gamePid" 2>/dev/null || true
    return 0
}

# Prints the stored window position "LEFT TOP" (twips texts) from the registry.
stored_position() {
    local key='HKCU\Software\VB and VBA Program Settings\Velmo\windowsposition' left top
    left="$(wine_run reg query "$key" /v left 2>/dev/null | tr -d '\r' | awk '$1 == "left" {print $3}')"
    top="$(wine_run reg query "$key" /v top 2>/dev/null | tr -d '\r' | awk '$1 == "top" {print $3}')"
    echo "${left:-none} ${top:-none}"
}

# Gives the game's window the X keyboard focus, then presses the keys.
press_keys() {
    xdotool windowfocus --sync "$gameWindow" 2>/dev/null || true
    sleep 0.3
    xdotool key --clearmodifiers "$@"
}
