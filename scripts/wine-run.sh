#!/usr/bin/env bash
# Runs a Windows program under Wine, in a Wine prefix of its own: CMake's
# cross-compiling emulator for the Windows build's tests and benchmarks.
# The prefix is made on first use (about 15 s); concurrent callers wait
# for it under a lock. It gets the settings of scripts/wine-prefix.reg
# (Japanese faces for menus and message boxes, dot files not hidden by
# name), again whenever they change. Wine's add-on installers are skipped
# and its debug output is off.
#   usage: scripts/wine-run.sh --prefix FOLDER PROGRAM.exe [ARGS...]
#          scripts/wine-run.sh --capture --prefix FOLDER PROGRAM.exe [ARGS...]
#          scripts/wine-run.sh --init --prefix FOLDER   (only makes the prefix)
#          scripts/wine-run.sh --kill --prefix FOLDER   (ends the prefix's wineserver)
set -euo pipefail

kill=0
init=0
capture=0
prefix=""
while (($# > 0)); do
    case "$1" in
    --prefix)
        prefix="$2"
        shift 2
        ;;
    --kill)
        kill=1
        shift
        ;;
    --init)
        init=1
        shift
        ;;
    --capture)
        capture=1
        shift
        ;;
    *) break ;;
    esac
done
[[ -n "$prefix" ]] || prefix="${WINEPREFIX:-${TMPDIR:-/tmp}/velmo-wine-$(id -u)}"
mkdir -p "$prefix"
export WINEPREFIX
WINEPREFIX="$(cd "$prefix" && pwd)"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEARCH=win64

if ((kill)); then
    wineserver -k 2>/dev/null || true
    exit 0
fi

if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    (
        flock 9
        if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
            wineboot -i >/dev/null 2>&1 || true
            wineserver -w 2>/dev/null || true
        fi
    ) 9>"$WINEPREFIX.lock"
fi

# Debian installs the 64-bit loader beside the wine front end; calling it
# directly skips the front end's note about a missing 32-bit Wine.
loader="$(command -v wine64 || true)"
if [[ -z "$loader" && -x /usr/lib/wine/wine64 ]]; then
    loader=/usr/lib/wine/wine64
fi

# The prefix's settings, imported once per change of the file; the copy
# beside the registry tells which were imported last.
settings="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/wine-prefix.reg"
imported="$WINEPREFIX/velmo-settings.reg"
if [[ -f "$settings" ]] && ! cmp -s "$settings" "$imported"; then
    (
        flock 9
        if ! cmp -s "$settings" "$imported"; then
            # Wine's drive Z: is the Linux root.
            "${loader:-wine}" regedit /S "Z:${settings//\//\\}" >/dev/null 2>&1 &&
                cp "$settings" "$imported"
        fi
    ) 9>"$WINEPREFIX.lock"
fi

((init == 0)) || exit 0
# --capture: the program's output goes through files and is passed on when
# it ends. Wine's own helper processes (services, explorer), started by the
# first program of a prefix, inherit its output and outlive it by a few
# seconds; a caller that reads the output to its end (CTest) would wait for
# them too.
if ((capture)); then
    outFile="$(mktemp)"
    errFile="$(mktemp)"
    rc=0
    "${loader:-wine}" "$@" >"$outFile" 2>"$errFile" </dev/null || rc=$?
    cat "$outFile"
    cat "$errFile" >&2
    rm -f "$outFile" "$errFile"
    exit "$rc"
fi
exec "${loader:-wine}" "$@"
