# Harness of the Windows edition's whole-program tests, sourced by each test
# script, on the shared kit (tests/support: the X server, the processes
# recorded and stopped by PID, the record line): a Wine prefix of the
# test's own in its temporary folder, with its own wineserver, a private
# home and a working folder for the game. The prefix's Wine processes end
# with `wineserver -k` for that prefix before the recorded processes are
# stopped.
#
# Exit status 77 means "skipped" (CTest SKIP_RETURN_CODE).

source "$(dirname "${BASH_SOURCE[0]}")/../support/xsession.sh"

readonly harnessDir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
readonly harnessRoot="$(cd "$harnessDir/../.." && pwd)"
readonly wineRun="$harnessRoot/scripts/wine-run.sh"

gamePid=""

# Ends every Wine process of the test's prefix, through its wineserver.
end_prefix() {
    if [[ -n "${WINEPREFIX:-}" && -d "${WINEPREFIX:-}" ]]; then
        wineserver -k 2>/dev/null || true
    fi
}

# harness_init GAME_EXE PROBE_EXE: folders, X server, Wine prefix.
harness_init() {
    velmoExe="$1"
    probeExe="$2"
    [[ -f "$velmoExe" ]] || fail "game program '$velmoExe' is missing"
    [[ -f "$probeExe" ]] || fail "probe program '$probeExe' is missing"
    need_commands Xvfb xauth xdotool xmodmap wineserver
    [[ -x "$harnessPython" ]] || skip "$harnessPython is missing"
    command -v wine64 >/dev/null 2>&1 || [[ -x /usr/lib/wine/wine64 ]] || command -v wine >/dev/null 2>&1 ||
        skip "Wine is not installed (scripts/install-deps.sh installs it)"

    harness_make_tmp wine
    harness_on_stop end_prefix

    export HOME="$harnessTmp/home"
    export WINEPREFIX="$harnessTmp/prefix"
    export WINEDLLOVERRIDES="mscoree,mshtml="
    export WINEDEBUG=-all
    export LANG=C.UTF-8
    unset LC_ALL LANGUAGE WAYLAND_DISPLAY
    mkdir -p "$HOME"
    workDir="$harnessTmp/work"
    mkdir -p "$workDir"

    harness_start_x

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
    wait_for_window "$gamePid" 30 --name '^Velmo$' || fail "the game's window did not appear"
    gameWindow="$foundWindow"
    xdotool windowfocus --sync "$gameWindow" 2>/dev/null || true
    log "game window $gameWindow (pid $gamePid)"
}

# Waits up to SECONDS for the game's process to end.
harness_wait_game_end() {
    wait_for_exit "$gamePid" "$1"
}

# Prints the stored window position "LEFT TOP" (twips texts) from the registry.
stored_position() {
    local key='HKCU\Software\VB and VBA Program Settings\Velmo\windowsposition' values=""
    local left top
    # A query can fail while the game's wineserver is still shutting down:
    # ask again a few times before taking the key as missing.
    for _ in 1 2 3 4 5; do
        values="$(wine_run reg query "$key" 2>/dev/null)" && break
        values=""
        sleep 0.5
    done
    left="$(tr -d '\r' <<<"$values" | awk '$1 == "left" {print $3}')"
    top="$(tr -d '\r' <<<"$values" | awk '$1 == "top" {print $3}')"
    echo "${left:-none} ${top:-none}"
}

# Gives the game's window the X keyboard focus, then presses the keys.
press_keys() {
    xdotool windowfocus --sync "$gameWindow" 2>/dev/null || true
    sleep 0.3
    xdotool key --clearmodifiers "$@"
}
