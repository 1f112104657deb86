#!/usr/bin/env bash
# Typing through the Japanese input method: with fcitx5 and Mozc, romaji
# keys typed into the input box compose kana, Return commits them, and the
# committed word clears the falling word. A user word list of kana words
# (CP932) is loaded with Ctrl+U and the practice level is played to its end.
#
# The conversion server of Mozc refuses to run as root: run as root, the
# test copies the game and itself to a temporary folder and runs there as an
# unprivileged test user (created when missing).
#   usage: input_method_test.sh GAME_BINARY
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

if [[ "${1:-}" != --as-user && "$(id -u)" == 0 ]]; then
    source "$here/../support/inputmethod.sh"
    binary="$1"
    [[ -x "$binary" ]] || fail "game binary '$binary' is not an executable file"
    stage="$(mktemp -d "${TMPDIR:-/tmp}/velmo-im.XXXXXXXX")"
    mkdir -p "$stage/game" "$stage/tests/desktop" "$stage/tests/support"
    cp "$binary" "$stage/game/velmo"
    bindir="$(dirname "$binary")"
    [[ -d "$bindir/assets" ]] && cp -r "$bindir/assets" "$stage/game/"
    [[ -f "$bindir/readme.txt" ]] && cp "$bindir/readme.txt" "$stage/game/"
    cp "$here"/*.sh "$here"/*.py "$stage/tests/desktop/"
    cp -r "$here/../support"/*.sh "$here/../support/playkit" "$stage/tests/support/"
    harness_run_as_test_user "$stage" "$stage/tests/desktop/input_method_test.sh" "$stage/game/velmo"
fi
[[ "${1:-}" == --as-user ]] && shift

source "$here/harness.sh"
need_commands fcitx5 iconv dbus-send
compgen -G "/usr/lib/*/qt6/plugins/platforminputcontexts/libfcitx5platforminputcontextplugin.so" \
    >/dev/null || skip "the fcitx5 input context of Qt 6 is not installed (fcitx5-frontend-qt6)"

harness_init "$1"
harness_start_x
harness_start_bus
harness_start_atspi

harness_start_fcitx5_mozc
export QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx

# Kana words with their romaji; distinct, because a typed word clears the
# lowest-numbered slot that holds it.
declare -A romaji=([うさぎ]=usagi [ねこ]=neko [いぬ]=inu [さくら]=sakura [すし]=sushi [やま]=yama)
printf '%s\r\n' "${!romaji[@]}" | iconv -f UTF-8 -t CP932 >"$workDir/tsuser.txt"
table="" only=""
for word in "${!romaji[@]}"; do
    table+="${table:+,}$word=${romaji[$word]}"
    only+="${only:+,}$word"
done

harness_start_game
xdotool key --clearmodifiers ctrl+u
sleep 0.5
xdotool key --clearmodifiers ctrl+r
atspi play --romaji "$table" --commit Return --only "$only" --goal "次はNormalを目指せ！" \
    --timeout 150 || fail "the practice level was not cleared through the input method"
log "PASS"
