#!/usr/bin/env bash
# A file-size limit put on the running game (prlimit, as a shell's ulimit -f
# would): the save of a cleared level's record past it fails as on a full
# disk. The game lives on and says so, and the old records stay whole.
#   usage: save_limit_test.sh GAME_BINARY
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
need_commands prlimit xmodmap iconv cmp
harness_init "$1"

# About 90 KB of old records; the limit lets a file grow to 40000 bytes only.
record="$workDir/kiroku.txt"
line="$(printf '%s' 'レベル＝ Normal　タイム＝ 60秒　パス＝ IB　プレイ時刻＝ 2026/12/20 0:46:02' |
    iconv -f UTF-8 -t CP932)"
for ((n = 0; n < 1200; n++)); do
    printf '%s\r\n' "$line"
done >"$record"
cp -- "$record" "$harnessTmp/old-records"

harness_start_x
harness_start_bus
harness_start_atspi
harness_start_game
prlimit --pid "$gamePid" --fsize=40000 || fail "prlimit could not limit the game's file size"

xdotool key --clearmodifiers ctrl+n
atspi play --goal "Normalレベルクリアー！" --timeout 240 || fail "the Normal level was not cleared"
atspi click-button "保存する" --timeout 10 || fail "no save button after a cleared Normal level"
text="$(atspi message --timeout 15)" || fail "no message after a save past the size limit"
log "message: $text"
is_running "$gamePid" || fail "the game ended at the save"
[[ "$text" == *"書き込めませんでした"* ]] || fail "the message does not say the save failed: $text"
cmp -s -- "$harnessTmp/old-records" "$record" || fail "the old records were not left whole"
log "PASS"
