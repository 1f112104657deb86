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

readonly testUser=velmo-test
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

if [[ "${1:-}" != --as-user && "$(id -u)" == 0 ]]; then
    for cmd in runuser useradd; do
        command -v "$cmd" >/dev/null 2>&1 || {
            echo "SKIP: running as root needs '$cmd' to switch to an unprivileged user"
            exit 77
        }
    done
    if ! id -u "$testUser" >/dev/null 2>&1; then
        echo "creating the unprivileged test user '$testUser'"
        useradd --system --user-group --no-create-home --home-dir /nonexistent \
            --shell /usr/sbin/nologin "$testUser" || {
            echo "SKIP: could not create the test user '$testUser'"
            exit 77
        }
    fi
    binary="$1"
    [[ -x "$binary" ]] || {
        echo "FAIL: game binary '$binary' is not an executable file" >&2
        exit 1
    }
    stage="$(mktemp -d "${TMPDIR:-/tmp}/velmo-im.XXXXXXXX")"
    child=""
    # shellcheck disable=SC2317  # runs from the trap
    finish() {
        local rc=$?
        if [[ -n "$child" ]] && kill -0 "$child" 2>/dev/null; then
            kill -TERM "$child" 2>/dev/null || true
            wait "$child" 2>/dev/null || true
        fi
        rm -rf "$stage"
        exit "$rc"
    }
    trap finish EXIT
    trap 'exit 143' TERM
    trap 'exit 130' INT
    mkdir -p "$stage/game" "$stage/tests/desktop" "$stage/tests/support"
    cp "$binary" "$stage/game/velmo"
    bindir="$(dirname "$binary")"
    [[ -d "$bindir/assets" ]] && cp -r "$bindir/assets" "$stage/game/"
    [[ -f "$bindir/readme.txt" ]] && cp "$bindir/readme.txt" "$stage/game/"
    cp "$here"/*.sh "$here"/*.py "$stage/tests/desktop/"
    cp -r "$here/../support"/*.sh "$here/../support/playkit" "$stage/tests/support/"
    chown -R "$testUser:" "$stage"
    chmod 0755 "$stage"
    runuser -u "$testUser" -- env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin \
        TMPDIR="$stage" bash "$stage/tests/desktop/input_method_test.sh" --as-user "$stage/game/velmo" &
    child=$!
    rc=0
    wait "$child" || rc=$?
    child=""
    exit "$rc"
fi
[[ "${1:-}" == --as-user ]] && shift

source "$here/harness.sh"
need_commands fcitx5 iconv dbus-send
[[ -f /usr/share/fcitx5/addon/mozc.conf ]] || skip "Mozc for fcitx5 is not installed (fcitx5-mozc)"
compgen -G "/usr/lib/*/qt6/plugins/platforminputcontexts/libfcitx5platforminputcontextplugin.so" \
    >/dev/null || skip "the fcitx5 input context of Qt 6 is not installed (fcitx5-frontend-qt6)"

harness_init "$1"
harness_start_x
harness_start_bus
harness_start_atspi

# fcitx5, set up without asking: one group with the US keyboard and Mozc,
# Mozc the input method used when the input is switched on.
mkdir -p "$XDG_CONFIG_HOME/fcitx5"
cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'EOF'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
EOF
fcitx5 --disable=wayland,waylandim,kimpanel,notificationitem,notifications,clipboard,emoji,quickphrase,spell,unicode,ibusfrontend,fcitx4frontend,imselector \
    >"$harnessTmp/fcitx5.log" 2>&1 &
harness_track $! fcitx5

fcitx_call() {
    dbus-send --session --print-reply --dest=org.fcitx.Fcitx5 /controller \
        "org.fcitx.Fcitx.Controller1.$1" 2>/dev/null
}
mozc_offered() {
    local methods
    methods="$(fcitx_call AvailableInputMethods)" || return 1
    [[ "$methods" == *'string "mozc"'* ]]
}
# The Mozc add-on loads a moment after fcitx5 answers on the bus.
for ((i = 0; i < 150; i++)); do
    mozc_offered && break
    sleep 0.1
done
fcitx_call CurrentInputMethod >/dev/null || skip "fcitx5 did not come up on the private session bus"
mozc_offered || skip "fcitx5 runs but offers no Mozc input method"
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
