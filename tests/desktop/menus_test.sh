#!/usr/bin/env bash
# The menus from the keyboard, as a player without a mouse meets them under a
# window manager: F10 and the arrow keys, or Alt+H, and Enter choose ヘルプ →
# 説明書を読む. With no program to show a text file (the desktop's opener ends
# with "no program for it"), a message box says where readme.txt lies.
#   usage: menus_test.sh GAME_BINARY
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
harness_init "$1"
need_commands openbox
harness_start_x
harness_start_bus
harness_start_atspi

harness_start_window_manager

# The desktop's opener, as xdg-open behaves with no program for text files:
# it notes what it was asked to open and ends with status 3.
mkdir -p "$harnessTmp/bin"
cat >"$harnessTmp/bin/xdg-open" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$1" >>'$harnessTmp/opened'
exit 3
SCRIPT
chmod +x "$harnessTmp/bin/xdg-open"
export PATH="$harnessTmp/bin:$PATH"

harness_start_game
sleep 1
manual="$(dirname "$(readlink -f "$velmoBin")")/readme.txt"

# choose_manual KEYS...: opens ヘルプ with the keys given, where its first
# item 説明書を読む is chosen; Enter runs it. Checks the message box that
# follows.
choose_manual() {
    rm -f "$harnessTmp/opened"
    xdotool key --clearmodifiers "$@"
    sleep 0.5
    xdotool key Return
    wait_for_file "$harnessTmp/opened" 10 || fail "'$*' then Return did not open the manual"
    grep -q "readme.txt" "$harnessTmp/opened" || fail "the opener was asked for $(cat "$harnessTmp/opened")"
    text="$(atspi message --timeout 15)" || fail "no message box after the opener failed ($*)"
    log "message: $text"
    [[ "$text" == *"$manual"* ]] || fail "the message does not say where the manual is ($manual): $text"
    xdotool key Return
    sleep 0.5
}

log "F10, Left round to ヘルプ, Enter"
choose_manual F10 Left
log "Alt+H, Enter"
choose_manual alt+h

log "Esc leaves the menu; the game still answers its menu keys"
xdotool key F10
sleep 0.3
xdotool key Escape
sleep 0.3
xdotool key --clearmodifiers ctrl+x
wait_for_exit "$gamePid" 10 || fail "Ctrl+X after Esc did not end the game"
