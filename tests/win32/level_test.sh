#!/usr/bin/env bash
# A whole Normal level under Wine with the built-in words: Ctrl+N starts it,
# the words fall at the design's speed, every falling word is read from the
# window tree and typed through X key events, the cleared level shows its
# time and password, and 保存する puts the record line at the top of
# kiroku.txt, in CP932 with CR LF.
#   usage: level_test.sh VELMO_EXE PROBE_EXE
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
harness_init "$1" "$2"

# An earlier record, which the new line must come before.
printf '%s\r\n' "older record" >"$workDir/kiroku.txt"

harness_start_game
press_keys ctrl+n
game wait-shown "30" --timeout 10 || fail "Ctrl+N did not start the Normal level"

# Normal: slots 1 to 3 fall by a draw of 0..24 twips every 10 ms, 12 twips
# on average, so 80 pixels a second at 100 ticks a second (51 at the 64
# ticks a second of Windows' default timer).
# A busy machine can stall the game now and then, and a stall's time is
# dropped by design; the window tree is read through the accessibility
# interface, whose answers come late by a varying part of the read, so a
# one-second reading runs some 5 to 10 % low and scatters. The best of up to
# three readings counts (one in which every word was replaced is no
# reading), against bounds that still tell 80 from the 51 of a slow timer.
# The benchmark measures the game's time exactly.
best=0
for attempt in 1 2 3; do
    speed="$(game fall-speed --timeout 1.0)" || continue
    log "words fall at $speed px/s (80 expected)"
    best="$(awk -v s="$speed" -v b="$best" 'BEGIN { print (s > b ? s : b) }')"
    awk -v s="$best" 'BEGIN { exit !(s >= 64) }' && break
done
awk -v s="$best" 'BEGIN { exit !(s >= 58 && s <= 96) }' ||
    fail "the words fall at $best px/s at best, not at about 80"

game play --goal "Normalレベルクリアー！" --timeout 150 || fail "the Normal level was not cleared"
shown="$(game labels)"
# The clear caption stays inside the client area, all of it readable.
read -r left width < <(game dump | awk '$NF == "Normalレベルクリアー！" { print $5, $7 }')
[[ -n "$left" ]] || fail "no clear caption in the window tree"
((left >= 0 && left + width <= 732)) || fail "the clear caption spans $left to $((left + width))"
grep -qxF "タイムは" <<<"$shown" || fail "a cleared level shows no time: $shown"
grep -qxF "パスワードは" <<<"$shown" || fail "a cleared Normal level shows no password: $shown"
game click-button "保存する" --timeout 10 || fail "no save button after a cleared Normal level"
game wait-shown "保存完了！" --timeout 10 || fail "the save button did not report the save"

record="$workDir/kiroku.txt"
check_record_line "$record" Normal "$shown"
[[ "$(sed -n 2p "$record")" == $'older record\r' ]] || fail "the older record is not kept below"
log "PASS"
