#!/usr/bin/env bash
# The main window under a window manager (Openbox): the remembered position
# is the outer frame's, title bar included, on the first start (0, 0) and
# after every close; and at a desktop scale at which the window would not
# fit the screen, the game draws at the largest scale at which it does.
#   usage: window_manager_test.sh GAME_BINARY
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
harness_init "$1"
need_commands openbox xrdb
harnessScreen=1920x1080x24
harness_start_x
harness_start_bus

harness_start_window_manager

# frame_geometry WINDOW: sets frameX, frameY (the outer frame's top-left),
# frameRight, frameBottom and clientWidth, clientHeight (device pixels).
frame_geometry() {
    local extents left top right bottom i
    for ((i = 0; i < 50; i++)); do
        extents="$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p')"
        [[ -n "$extents" ]] && break
        sleep 0.1
    done
    [[ -n "$extents" ]] || fail "the window manager gave no frame extents"
    IFS=', ' read -r left right top bottom <<<"$extents"
    window_geometry "$1"
    frameX=$((winX - left))
    frameY=$((winY - top))
    frameRight=$((winX + winWidth + right))
    frameBottom=$((winY + winHeight + bottom))
    clientWidth=$winWidth
    clientHeight=$winHeight
    log "frame at ($frameX, $frameY) to ($frameRight, $frameBottom), title bar $top px"
}

close_game() {
    close_window "$gameWindow"
    wait_for_exit "$gamePid" 20 || fail "the game did not end within 20 s of the close request"
    ((exitStatus == 0)) || fail "the game ended with status $exitStatus"
}

stored() { printf '%s,%s' "$(settings_value windowsposition left)" "$(settings_value windowsposition top)"; }

log "first start: the whole frame at the top-left corner"
harness_start_game first
sleep 1
frame_geometry "$gameWindow"
[[ "$frameX" == 0 && "$frameY" == 0 ]] ||
    fail "a first start puts the frame at (0, 0), not at ($frameX, $frameY)"

log "moved by the player, then closed: the frame's corner is stored"
xdotool windowmove --sync "$gameWindow" 200 150
sleep 0.5
frame_geometry "$gameWindow"
movedX=$frameX movedY=$frameY
close_game
[[ "$(stored)" == "$((movedX * 15)),$((movedY * 15))" ]] ||
    fail "stored $(stored), expected the frame's ($movedX, $movedY) in twips"

for run in second third; do
    log "$run start: the frame where it was closed, and closing again keeps it"
    harness_start_game "$run"
    sleep 1
    frame_geometry "$gameWindow"
    [[ "$frameX" == "$movedX" && "$frameY" == "$movedY" ]] ||
        fail "$run start put the frame at ($frameX, $frameY), expected ($movedX, $movedY)"
    close_game
    [[ "$(stored)" == "$((movedX * 15)),$((movedY * 15))" ]] ||
        fail "closing unmoved changed the stored position to $(stored)"
done

log "desktop scale 2 on 1920 x 1080: the window drawn as large as fits"
printf 'Xft.dpi: 192\n' >"$harnessTmp/resources"
xrdb -nocpp -merge "$harnessTmp/resources"
rm -f "$(settingsFile)"
harness_start_game scaled
sleep 1
frame_geometry "$gameWindow"
((frameX >= 0 && frameY >= 0 && frameRight <= 1920 && frameBottom <= 1080)) ||
    fail "at scale 2 the frame reaches ($frameRight, $frameBottom), past the 1920 x 1080 screen"
# Larger than the design's own size (732 px wide), smaller than twice it.
((clientWidth > 732 * 5 / 4 && clientWidth < 732 * 2)) ||
    fail "at scale 2 the client area is $clientWidth px wide"
close_game
log "scaled: client area ${clientWidth}x$clientHeight, frame bottom at $frameBottom"
