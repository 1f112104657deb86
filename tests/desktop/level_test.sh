#!/usr/bin/env bash
# A whole Normal level with the built-in words: every falling word is read
# from the screen and typed, the level is cleared, the record is saved, and
# the record file's first line holds the level, the time and the password.
#   usage: level_test.sh GAME_BINARY
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
need_commands xmodmap
harness_init "$1"
harness_start_x
harness_start_bus
harness_start_atspi
harness_start_game

xdotool key --clearmodifiers ctrl+n
atspi play --goal "Normalレベルクリアー！" --timeout 240 || fail "the Normal level was not cleared"
atspi wait-shown "パスワードは" --timeout 10 || fail "a cleared Normal level shows no password"
shown="$(atspi labels)"
atspi click-button "保存する" --timeout 10 || fail "no save button after a cleared Normal level"
atspi wait-shown "保存完了！" --timeout 10 || fail "the save button did not report the save"

record="$workDir/kiroku.txt"
[[ -f "$record" ]] || fail "kiroku.txt was not written in the working folder"
check_record_line "$record" Normal "$shown"
(($(wc -l <"$record") == 1)) || fail "a first save into a new folder leaves one line"
log "PASS"
