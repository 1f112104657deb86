#!/usr/bin/env bash
# The program's command line: --help and --version print on standard output
# and exit 0, with a display and without one; anything else prints the
# usage on standard error and exits 2. No X server is started: "with a
# display" names one where nothing listens, so any attempt to open it fails.
#   usage: command_line_test.sh GAME_BINARY VERSION
set -euo pipefail

velmoBin="$(readlink -f -- "$1")"
version="$2"
[[ -x "$velmoBin" ]] || {
    echo "FAIL: game binary '$velmoBin' is not an executable file" >&2
    exit 1
}
tmp="$(mktemp -d "${TMPDIR:-/tmp}/velmo-cli.XXXXXXXX")"
trap 'rm -rf "$tmp"' EXIT
failures=0

# The locale the messages are read in: English unless a row says otherwise.
locale=(LC_ALL=C.UTF-8 LANGUAGE=)

# run DISPLAY_KIND ARGS...: runs the game; sets status, out and err.
run() {
    local kind="$1"
    shift
    local -a environment=(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u DISPLAY
        -u LC_ALL -u LC_MESSAGES -u LANG -u LANGUAGE "${locale[@]}")
    [[ "$kind" == display ]] && environment+=(DISPLAY=:7999)
    status=0
    (cd "$tmp" && HOME="$tmp" XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache" \
        timeout 20 "${environment[@]}" "$velmoBin" "$@") >"$tmp/out" 2>"$tmp/err" || status=$?
    out="$(cat "$tmp/out")"
    err="$(cat "$tmp/err")"
}

check() {
    local what="$1" condition="$2"
    if ! eval "$condition"; then
        printf 'FAIL: %s: %s\n  status %s\n  stdout: %s\n  stderr: %s\n' "$what" "$condition" \
            "$status" "$out" "$err" >&2
        failures=$((failures + 1))
    fi
}

# arguments | expected first line of stdout
informative=(
    "--help|Usage: velmo [--help | --version]"
    "-h|Usage: velmo [--help | --version]"
    "--version|velmo $version"
    "-V|velmo $version"
)
for kind in display none; do
    for row in "${informative[@]}"; do
        argument="${row%%|*}" firstLine="${row#*|}"
        run "$kind" "$argument"
        check "velmo $argument ($kind)" '((status == 0))'
        check "velmo $argument ($kind)" '[[ "$(head -n 1 <<<"$out")" == "$firstLine" ]]'
        check "velmo $argument ($kind)" '[[ -z "$err" ]]'
    done
    # Nothing to write: the game folder and the settings stay untouched.
    check "velmo --help ($kind) writes no files" '[[ -z "$(ls -A "$tmp" | grep -v -x -e out -e err)" ]]'
done

# Each wrong command line, and what the message names.
wrong=(
    "--bogus|unknown option '--bogus'"
    "-x|unknown option '-x'"
    "words.txt|unexpected argument 'words.txt'"
    "--help --version|unexpected argument '--version'"
    "--version extra|unexpected argument 'extra'"
)
for row in "${wrong[@]}"; do
    read -r -a arguments <<<"${row%%|*}"
    message="velmo: ${row#*|}"
    run display "${arguments[@]}"
    check "velmo ${arguments[*]}" '((status == 2))'
    check "velmo ${arguments[*]}" '[[ -z "$out" ]]'
    check "velmo ${arguments[*]}" '[[ "$(head -n 1 <<<"$err")" == "$message" ]]'
    check "velmo ${arguments[*]}" 'grep -q -x "Usage: velmo \[--help | --version\]" <<<"$err"'
done

# The help and the usage in Japanese when the locale asks for Japanese
# messages, in English otherwise; the version text is the same in both.
# locale | arguments | expected first line of stdout, or of stderr after "err:"
languages=(
    "LANG=ja_JP.UTF-8|--help|使い方: velmo [--help | --version]"
    "LC_ALL=ja_JP.UTF-8|-h|使い方: velmo [--help | --version]"
    "LC_MESSAGES=ja_JP.UTF-8 LANG=en_US.UTF-8|--help|使い方: velmo [--help | --version]"
    "LANG=en_US.UTF-8 LANGUAGE=ja:en|--help|使い方: velmo [--help | --version]"
    "LANG=ja_JP.UTF-8 LANGUAGE=en|--help|Usage: velmo [--help | --version]"
    "LC_ALL=C LANGUAGE=ja|--help|Usage: velmo [--help | --version]"
    "LC_ALL=C.UTF-8 LANG=ja_JP.UTF-8|--help|Usage: velmo [--help | --version]"
    "LANG=ja_JP.UTF-8|--version|velmo $version"
    "LANG=ja_JP.UTF-8|--bogus|err:velmo: 知らないオプションです '--bogus'"
    "LANG=ja_JP.UTF-8|words.txt|err:velmo: 余分な引数です 'words.txt'"
)
for row in "${languages[@]}"; do
    IFS='|' read -r settings argument expected <<<"$row"
    read -r -a locale <<<"$settings"
    run none "$argument"
    if [[ "$expected" == err:* ]]; then
        check "$settings velmo $argument" '((status == 2))'
        check "$settings velmo $argument" '[[ "$(head -n 1 <<<"$err")" == "${expected#err:}" ]]'
    else
        check "$settings velmo $argument" '((status == 0))'
        check "$settings velmo $argument" '[[ "$(head -n 1 <<<"$out")" == "$expected" ]]'
    fi
done
locale=(LC_ALL=C.UTF-8 LANGUAGE=)

# Without arguments and without a display the game cannot start.
run none
check "velmo without a display" '((status == 1))'
check "velmo without a display" 'grep -q "no graphical display" <<<"$err"'

if ((failures > 0)); then
    echo "FAIL: $failures check(s) failed" >&2
    exit 1
fi
echo "PASS"
