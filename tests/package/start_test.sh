#!/usr/bin/env bash
# The installed game starts: on a private X server its main window appears,
# with the window icon from its data folder (so the installed game found its
# files), and it ends normally on the close request.
#   usage: start_test.sh GAME_BINARY
source "$(dirname "${BASH_SOURCE[0]}")/../desktop/harness.sh"
harness_init "$1"
harness_start_x
harness_start_bus

harness_start_game installed
window_geometry "$gameWindow"
log "window ${winWidth}x$winHeight at ($winX, $winY)"
((winWidth == 732)) || fail "the window is $winWidth px wide, expected 732"
xwininfo -id "$gameWindow" | grep -q 'Map State: IsViewable' || fail "the window is not viewable"
# Qt sets _NET_WM_ICON only from an icon image it could load; the game sets
# it once its first frame is on the screen, so it is waited for.
# xprop draws each icon under a line "Icon (WIDTH x HEIGHT):".
for ((try = 0; try < 100; try++)); do
    icon="$(xprop -id "$gameWindow" _NET_WM_ICON)"
    grep -q 'Icon (64 x 64):' <<<"$icon" && break
    sleep 0.1
done
grep -q 'Icon (64 x 64):' <<<"$icon" ||
    fail "the window has no 64x64 icon, so the game did not find its data folder: ${icon:0:200}"

close_window "$gameWindow"
wait_for_exit "$gamePid" 20 || fail "the game did not end within 20 s of the close request"
((exitStatus == 0)) || fail "the game ended with status $exitStatus after the close request"
log "PASS"
