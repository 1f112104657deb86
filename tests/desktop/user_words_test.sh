#!/usr/bin/env bash
# A user word list ("tsuser.txt" in the working folder, CP932, loaded with
# Ctrl+U before the first level) replaces the built-in words: only its words
# fall. The practice clear says "次はNormalを目指せ！"; with user words a
# cleared ranked level gives neither a password nor a record.
#   usage: user_words_test.sh GAME_BINARY
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
need_commands iconv
harness_init "$1"
harness_start_x
harness_start_bus
harness_start_atspi

# Distinct words: a typed word clears the lowest-numbered slot holding it,
# so with a single word the lowest slot on the screen could not be reached.
words=(apple banana cherry grape lemon mango peach melon)
printf '%s\r\n' "${words[@]}" >"$workDir/tsuser.txt"
only="$(IFS=,; echo "${words[*]}")"
harness_start_game

xdotool key --clearmodifiers ctrl+u
sleep 0.5
xdotool key --clearmodifiers ctrl+r
atspi play --only "$only" --goal "次はNormalを目指せ！" --timeout 120 ||
    fail "the practice level with the user words was not cleared"

xdotool key --clearmodifiers ctrl+n
atspi play --only "$only" --goal "Normalレベルクリアー！" --timeout 120 ||
    fail "the Normal level with the user words was not cleared"
sleep 1
shown="$(atspi labels)"
if grep -qxF "パスワードは" <<<"$shown"; then
    fail "a level cleared with user words shows a password: $shown"
fi
if atspi wait-shown "保存する" --timeout 1 2>/dev/null; then
    fail "a level cleared with user words offers to save a record"
fi
[[ ! -e "$workDir/kiroku.txt" ]] || fail "kiroku.txt was written"
is_running "$gamePid" || fail "the game ended"
log "PASS"
