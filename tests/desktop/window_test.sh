#!/usr/bin/env bash
# The main window: title, fixed size, and the position remembered between
# runs through the window's own closing.
#   usage: window_test.sh GAME_BINARY
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
harness_init "$1"
harness_start_x
harness_start_bus
harness_start_atspi

log "first run: nothing stored yet"
harness_start_game first
window_geometry "$gameWindow"
[[ "$winX" == 0 && "$winY" == 0 ]] ||
    fail "a first run opens at the top-left corner (0, 0), not at ($winX, $winY)"

# The client area is 10980 x 9300 twips, 732 x 620 px, under the menu bar;
# the window is exactly as wide and as high as the menu bar and client area.
read -r clientX clientY clientWidth clientHeight <<<"$(atspi client-area)"
[[ "$clientWidth" == 732 && "$clientHeight" == 620 ]] ||
    fail "client area is ${clientWidth}x$clientHeight, expected 732x620"
menuHeight=$((clientY - winY))
width=732 height=$((620 + menuHeight))
log "window ${winWidth}x$winHeight: client area 732x620 at ($clientX, $clientY) under a $menuHeight-px menu bar"
[[ "$winWidth" == "$width" && "$winHeight" == "$height" && "$clientX" == "$winX" ]] ||
    fail "window is ${winWidth}x$winHeight, expected ${width}x$height"
((menuHeight > 0 && menuHeight < 40)) || fail "menu bar height $menuHeight px"

# The size cannot be changed: the program gives equal minimum and maximum
# sizes, which the window manager enforces (with no window manager the X
# server applies any requested size, so a resize attempt proves nothing here).
hints="$(xprop -id "$gameWindow" WM_NORMAL_HINTS)"
grep -q "program specified minimum size: $width by $height" <<<"$hints" ||
    fail "minimum size hint is not ${width}x$height: $hints"
grep -q "program specified maximum size: $width by $height" <<<"$hints" ||
    fail "maximum size hint is not ${width}x$height: $hints"

# A desktop ties the window to its launcher entry by the window's class.
entry="$(dirname "${BASH_SOURCE[0]}")/../../assets/org.velmo.Velmo.desktop"
wmClass="$(grep -m1 '^StartupWMClass=' "$entry" | cut -d= -f2-)"
classes="$(xprop -id "$gameWindow" WM_CLASS)"
[[ -n "$wmClass" && "$classes" == *", \"$wmClass\"" ]] ||
    fail "the desktop entry's StartupWMClass '$wmClass' is not the window's class: $classes"

log "move to (200, 150) and close through the close request"
xdotool windowmove --sync "$gameWindow" 200 150
sleep 0.5
close_window "$gameWindow"
wait_for_exit "$gamePid" 20 || fail "the game did not end within 20 s of the close request"
((exitStatus == 0)) || fail "the game ended with status $exitStatus after the close request"

left="$(settings_value windowsposition left)"
top="$(settings_value windowsposition top)"
[[ "$left" == 3000 && "$top" == 2250 ]] ||
    fail "stored position is left='$left' top='$top', expected 3000 and 2250 twips: $(cat "$(settingsFile)" 2>/dev/null)"

log "second run opens where the first one was closed"
harness_start_game second
window_geometry "$gameWindow"
[[ "$winX" == 200 && "$winY" == 150 ]] ||
    fail "second run opened at ($winX, $winY), expected (200, 150)"
[[ "$winWidth" == "$width" && "$winHeight" == "$height" ]] ||
    fail "second run window is ${winWidth}x$winHeight"
close_window "$gameWindow"
wait_for_exit "$gamePid" 20 || fail "the second run did not end after the close request"
log "PASS"
