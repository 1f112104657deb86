#!/usr/bin/env bash
# The main window under Wine: its client size and the title screen, the
# first start at (0, 0), the position stored in the registry when the
# player closes the window and restored at the next start, Ctrl+X, which
# ends the game at once without storing the position, a stored position
# off every monitor, and the client area on a desktop scaled to 144 DPI.
#   usage: window_test.sh VELMO_EXE PROBE_EXE
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
harness_init "$1" "$2"
need_commands import convert

# First start: nothing stored, so the window opens at the top-left corner.
harness_start_game
size="$(game client-size)" || fail "the main window could not be read"
[[ "$size" == "732 620" ]] || fail "client area is $size, not 732 620"
for caption in "Ｖｅｌｍｏ" "Normal" "NightMare" "HeLL"; do
    game wait-shown "$caption" --timeout 15 || fail "the title screen shows no '$caption'"
done
read -r _ left top _ < <(game dump | grep '^window ')
[[ "$left $top" == "0 0" ]] || fail "a first start opens at $left $top, not at 0 0"

# The title is drawn: its magenta shows on the screen.
import -window root "$harnessTmp/title.png"
magenta="$(convert "$harnessTmp/title.png" -crop 732x200+0+60 txt:- | grep -c '#FF00FF' || true)"
((magenta > 2000)) || fail "the title's magenta is not on the screen ($magenta pixels)"
log "title screen shown, $magenta magenta pixels"

# The player moves the window and closes it: the position is stored.
xdotool windowmove "$gameWindow" 200 150
sleep 0.5
read -r _ left top _ < <(game dump | grep '^window ')
log "moved to $left $top"
[[ "$left $top" != "0 0" ]] || fail "the window did not move"
press_keys alt+F4
harness_wait_game_end 20 || fail "closing the window did not end the game"
stored="$(stored_position)"
[[ "$stored" == "$((left * 15)) $((top * 15))" ]] ||
    fail "stored position is '$stored', not $((left * 15)) $((top * 15))"
log "stored position $stored"

# The next start opens there; Ctrl+X then ends the game at once, also after
# a move, and stores nothing.
harness_start_game
read -r _ again_left again_top _ < <(game dump | grep '^window ')
[[ "$again_left $again_top" == "$left $top" ]] ||
    fail "the next start opens at $again_left $again_top, not at $left $top"
xdotool windowmove "$gameWindow" 40 60
sleep 0.5
press_keys ctrl+x
harness_wait_game_end 10 || fail "Ctrl+X did not end the game"
[[ "$(stored_position)" == "$stored" ]] || fail "Ctrl+X stored the position $(stored_position)"

# A position wholly off every monitor opens at (0, 0); on a desktop scaled
# to 144 DPI the client area is scaled with it.
key='HKCU\Software\VB and VBA Program Settings\Velmo\windowsposition'
wine_run reg add "$key" /v left /t REG_SZ /d 900000 /f >/dev/null
wine_run reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null
harness_start_game
read -r _ left top _ _ width height _ < <(game dump | grep '^window ')
[[ "$left $top" == "0 0" ]] || fail "a position off every monitor opens at $left $top, not at 0 0"
[[ "$width $height" == "1098 930" ]] || fail "at 144 DPI the client area is $width x $height"
press_keys ctrl+x
harness_wait_game_end 10 || fail "Ctrl+X did not end the game"
log "PASS"
