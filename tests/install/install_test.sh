#!/usr/bin/env bash
# Installs this build (component velmo) into a throwaway prefix, checks what
# lands there, runs the installed launcher (also after moving the whole
# tree), and checks that the uninstall from the install manifest removes
# every file and every folder the install made.
#   usage: install_test.sh BUILD_DIR SOURCE_DIR VERSION BINDIR DATADIR
# BINDIR and DATADIR as the build configured them, relative to the prefix.
set -euo pipefail

build="$1" source="$2" version="$3" bindir="$4" datadir="$5"
log() { printf '[%s] %s\n' "$(date +%H:%M:%S)" "$*"; }
fail() {
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}
for tool in appstreamcli desktop-file-validate man; do
    command -v "$tool" >/dev/null 2>&1 ||
        { echo "SKIP: '$tool' is not installed (scripts/install-deps.sh installs it)"; exit 77; }
done

tmp="$(mktemp -d "${TMPDIR:-/tmp}/velmo-install.XXXXXXXX")"
trap 'rm -rf "$tmp"' EXIT
# The install makes the prefix and all of its parents below $tmp.
root="$tmp/root"
prefix="$root/usr/local"
manifest="$build/install_manifest_velmo.txt"

log "cmake --install into $prefix"
cmake --install "$build" --component velmo --prefix "$prefix" >"$tmp/install.log" ||
    fail "cmake --install failed: $(cat "$tmp/install.log")"

expected=(
    "$bindir/velmo" "$bindir/velmo-launch"
    "$datadir/readme.txt" "$datadir/assets/velmo.png" "$datadir/assets/pointer.png"
    "$datadir/assets/bomb.png" "$datadir/assets/time.png" "$datadir/assets/kigouka.png"
    "$datadir/assets/velmo-theme.mid"
    share/applications/org.velmo.Velmo.desktop share/metainfo/org.velmo.Velmo.metainfo.xml
    share/icons/hicolor/scalable/apps/velmo.svg
    share/man/man6/velmo.6 share/man/man6/velmo-launch.6
    share/man/ja/man6/velmo.6 share/man/ja/man6/velmo-launch.6
    share/doc/velmo/readme.txt share/doc/velmo/LICENSE
)
for file in "${expected[@]}"; do
    [[ -f "$prefix/$file" ]] || fail "$file is not installed"
done
[[ -x "$prefix/$bindir/velmo" && -x "$prefix/$bindir/velmo-launch" ]] ||
    fail "the programs are not executable"

# pngSize FILE: "WIDTH HEIGHT" from a PNG's header chunk.
pngSize() {
    local -a b
    [[ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" == 89504e470d0a1a0a ]] || return 1
    read -r -a b <<<"$(od -An -tu1 -j16 -N8 "$1")"
    echo "$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3])) $(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))"
}
# The icon theme's sizes, each a PNG of its own size.
for size in 16 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x$size/apps/velmo.png"
    [[ -f "$icon" ]] || fail "no ${size}x$size icon"
    [[ "$(pngSize "$icon")" == "$size $size" ]] ||
        fail "the ${size}x$size icon is not a ${size}x$size PNG: $(pngSize "$icon" || echo 'not a PNG')"
done

# The manual is installed once; the documentation folder links to it.
mapfile -t manuals < <(find "$root" -name readme.txt -type f)
((${#manuals[@]} == 1)) || fail "readme.txt is installed ${#manuals[@]} times: ${manuals[*]}"
[[ -L "$prefix/share/doc/velmo/readme.txt" &&
    "$(readlink -f "$prefix/share/doc/velmo/readme.txt")" == "$(readlink -f "$prefix/$datadir/readme.txt")" ]] ||
    fail "share/doc/velmo/readme.txt does not link to the manual in the data folder"
cmp -s "$source/assets/readme.txt" "$prefix/$datadir/readme.txt" || fail "the installed manual differs"

log "metadata: appstreamcli, desktop-file-validate, man"
appstreamcli validate --no-net --explain "$prefix/share/metainfo/org.velmo.Velmo.metainfo.xml" ||
    fail "appstreamcli rejects the AppStream entry"
desktop-file-validate "$prefix/share/applications/org.velmo.Velmo.desktop" ||
    fail "desktop-file-validate rejects the desktop entry"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/org.velmo.Velmo.metainfo.xml" ||
    fail "the AppStream entry has no release $version"
for page in share/man/man6/velmo.6 share/man/ja/man6/velmo.6; do
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$prefix/$page" 2>&1 >/dev/null)"
    [[ -z "$warnings" ]] || fail "man warns about $page: $warnings"
    grep -q "Velmo $version" "$prefix/$page" || fail "$page does not carry version $version"
    grep -q "/$datadir/" "$prefix/$page" || fail "$page does not name the data folder"
done

# runLauncher PREFIX: the installed launcher, in a fresh home; the game
# prints its version and the launcher makes the game folder with the tune.
runLauncher() {
    local home="$tmp/home-$RANDOM" output
    mkdir -p "$home"
    output="$(env -u XDG_DATA_HOME -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" \
        "$1/$bindir/velmo-launch" --version)" || fail "velmo-launch --version failed in $1"
    [[ "$(head -n 1 <<<"$output")" == "velmo $version" ]] || fail "velmo-launch --version printed: $output"
    cmp -s "$source/assets/velmo-theme.mid" "$home/.local/share/Velmo/velmo-theme.mid" ||
        fail "velmo-launch in $1 did not copy the tune into the new game folder"
    rm -rf "$home"
    # Without a display the game cannot start, and no game folder is made for it.
    mkdir -p "$home"
    local status=0
    env -u XDG_DATA_HOME -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$home" \
        "$1/$bindir/velmo-launch" 2>"$tmp/nodisplay.err" || status=$?
    ((status == 1)) || fail "velmo-launch without a display exited with $status"
    grep -q "no graphical display" "$tmp/nodisplay.err" ||
        fail "velmo-launch without a display said: $(cat "$tmp/nodisplay.err")"
    [[ ! -e "$home/.local/share/Velmo" ]] ||
        fail "velmo-launch made the game folder although the game could not start"
    rm -rf "$home"
}
log "the installed launcher, in place and moved"
runLauncher "$prefix"
mv "$root" "$tmp/moved"
runLauncher "$tmp/moved/usr/local"
mv "$tmp/moved" "$root"

log "uninstall from $(basename "$manifest")"
cmake -DVELMO_MANIFEST="$manifest" -P "$source/cmake/Uninstall.cmake" >"$tmp/uninstall.log" ||
    fail "the uninstall failed: $(cat "$tmp/uninstall.log")"
if [[ -e "$root" ]]; then
    fail "the uninstall left: $(find "$root" -printf '%p ')"
fi
log "PASS"
