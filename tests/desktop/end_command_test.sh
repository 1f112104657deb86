#!/usr/bin/env bash
# The menu's end command (終了, Ctrl+X) ends the game at once, without the
# window's closing steps: the position of this run is not stored.
#   usage: end_command_test.sh GAME_BINARY
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
harness_init "$1"
harness_start_x
harness_start_bus

# A position stored by an earlier close: (100, 100) px.
mkdir -p "$XDG_CONFIG_HOME/Velmo"
printf '[windowsposition]\nleft=1500\ntop=1500\n' >"$(settingsFile)"

# First run: Ctrl+X on the title screen. Second run: Ctrl+X during a level,
# with the keyboard focus in the input box (which also knows Ctrl+X, as cut).
# Third run: the window still opens at the stored position.
for run in title level last; do
    harness_start_game "$run"
    window_geometry "$gameWindow"
    [[ "$winX" == 100 && "$winY" == 100 ]] ||
        fail "$run run opened at ($winX, $winY), expected the stored (100, 100)"
    [[ "$run" == last ]] && break
    xdotool windowmove --sync "$gameWindow" 300 250
    sleep 0.5
    xdotool mousemove --window "$gameWindow" 366 300
    if [[ "$run" == level ]]; then
        xdotool key --clearmodifiers ctrl+n
        sleep 1
        # The input box spans the bottom of the client area.
        xdotool mousemove --window "$gameWindow" 366 $((winHeight - 30)) click 1
        xdotool type --delay 30 abc
    fi
    xdotool key --clearmodifiers ctrl+x
    wait_for_exit "$gamePid" 10 || fail "Ctrl+X did not end the game within 10 s ($run run)"
    log "$run run ended with status $exitStatus"
    left="$(settings_value windowsposition left)"
    top="$(settings_value windowsposition top)"
    [[ "$left" == 1500 && "$top" == 1500 ]] ||
        fail "Ctrl+X changed the stored position to left='$left' top='$top'"
done
log "PASS"
