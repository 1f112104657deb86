#!/usr/bin/env bash
# The Debian package, end to end. Builds it with scripts/build-deb.sh (in a
# temporary copy of the tree, which stays clean), checks it with lintian (no
# errors and no warnings; every override with its reason), validates its
# AppStream and desktop entries, installs it, runs the installed launcher,
# starts the installed /usr/games/velmo on a private X server and sees its
# window, then purges the package and checks that nothing of it is left.
#
# As root the package goes into this machine (apt-get install
# ./velmo_*.deb) and is purged again at the end, whatever the outcome.
# Otherwise, or when a velmo package is already installed here, it goes into
# a throwaway root (dpkg --root) instead.
#   usage: tests/package/package_test.sh
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
log() { printf '[%s] %s\n' "$(date +%H:%M:%S)" "$*"; }
fail() {
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}
for tool in dpkg-buildpackage dh lintian appstreamcli desktop-file-validate Xvfb xdotool xwininfo; do
    command -v "$tool" >/dev/null 2>&1 ||
        fail "'$tool' is not installed (scripts/install-deps.sh installs it)"
done

tmp="$(mktemp -d "${TMPDIR:-/tmp}/velmo-package.XXXXXXXX")"
systemInstall=0 # 1 while the package is installed into this machine
cleanup() {
    local rc=$?
    trap - EXIT
    if ((systemInstall)); then
        log "purging the package after a failure"
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -q velmo >/dev/null 2>&1 || true
    fi
    rm -rf "$tmp"
    exit "$rc"
}
trap cleanup EXIT

version="$(sed -n 's/^project(Velmo VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
arch="$(dpkg-architecture -qDEB_HOST_ARCH)"
deb="$tmp/velmo_${version}_$arch.deb"

# --- build -----------------------------------------------------------------
treeState() { git -C "$root" status --porcelain --untracked-files=all 2>/dev/null || true; }
before="$(treeState)"
log "building the package"
"$root/scripts/build-deb.sh" --output "$tmp"
[[ -f "$deb" ]] || fail "no $(basename "$deb") was built"
[[ "$(treeState)" == "$before" ]] || fail "building the package changed the source tree: $(treeState)"
log "built $(basename "$deb"), $(($(stat -c %s "$deb") / 1024)) KiB"

# --- lintian ---------------------------------------------------------------
# Each override follows a comment that gives its reason.
for overrides in "$root"/debian/*lintian-overrides "$root"/debian/source/lintian-overrides; do
    [[ -f "$overrides" ]] || continue
    awk -v file="$overrides" '
        /^[[:space:]]*#/ { reasoned = 1; next }
        /^[[:space:]]*$/ { reasoned = 0; next }
        !reasoned { printf "%s:%d: an override without its reason above it: %s\n", file, NR, $0; bad = 1 }
        END { exit bad }
    ' "$overrides" || fail "lintian overrides without a reason"
done
log "lintian"
lintian --display-info --show-overrides --fail-on error,warning "$deb" ||
    fail "lintian reports errors or warnings"

# --- the package's contents ------------------------------------------------
contents="$tmp/contents"
dpkg-deb -x "$deb" "$contents"
for file in usr/games/velmo usr/games/velmo-launch usr/share/games/velmo/readme.txt \
    usr/share/games/velmo/assets/velmo.png usr/share/metainfo/org.velmo.Velmo.metainfo.xml \
    usr/share/applications/org.velmo.Velmo.desktop usr/share/man/man6/velmo.6.gz \
    usr/share/man/ja/man6/velmo.6.gz usr/share/doc/velmo/copyright; do
    [[ -e "$contents/$file" ]] || fail "the package has no /$file"
done
for size in 16x16 32x32 48x48 64x64 128x128 256x256; do
    [[ -f "$contents/usr/share/icons/hicolor/$size/apps/velmo.png" ]] || fail "the package has no $size icon"
done
[[ -f "$contents/usr/share/icons/hicolor/scalable/apps/velmo.svg" ]] || fail "the package has no scalable icon"
log "appstreamcli validate-tree, desktop-file-validate"
appstreamcli validate-tree --no-net --strict --explain "$contents" ||
    fail "appstreamcli rejects the package's AppStream entry"
desktop-file-validate "$contents/usr/share/applications/org.velmo.Velmo.desktop" ||
    fail "desktop-file-validate rejects the package's desktop entry"

# --- install ---------------------------------------------------------------
installedStatus() {
    dpkg-query "${admin[@]}" -W -f='${db:Status-Abbrev}' velmo 2>/dev/null || true
}
admin=()
if [[ "$(id -u)" == 0 && "$(installedStatus)" != i* && "$(installedStatus)" != r* ]]; then
    target=""
    log "installing into this machine: apt-get install ./$(basename "$deb")"
    systemInstall=1
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        -o DPkg::Lock::Timeout=600 "$deb" >"$tmp/apt.log" 2>&1 ||
        fail "apt-get install failed: $(tail -n 20 "$tmp/apt.log")"
else
    if [[ "$(id -u)" == 0 ]]; then
        log "a velmo package is already installed here: installing into a throwaway root instead"
    else
        log "not root: installing into a throwaway root instead of this machine"
    fi
    target="$tmp/root"
    admin=(--admindir="$target/var/lib/dpkg")
    mkdir -p "$target/var/lib/dpkg/info" "$target/var/lib/dpkg/updates"
    : >"$target/var/lib/dpkg/status"
    # Its dependencies are this machine's; the package has no maintainer
    # scripts, so none has to run inside the throwaway root.
    dpkg --root="$target" --force-not-root --force-depends --log=/dev/null -i "$deb" \
        >"$tmp/dpkg.log" 2>&1 || fail "dpkg --root -i failed: $(cat "$tmp/dpkg.log")"
fi
[[ "$(installedStatus)" == ii* ]] || fail "the package is not installed: $(installedStatus)"
mapfile -t owned < <(dpkg-query "${admin[@]}" -L velmo)
log "installed: ${#owned[@]} paths"

game="$target/usr/games/velmo"
[[ -x "$game" ]] || fail "$game is not installed"
[[ "$("$game" --version | head -n 1)" == "velmo $version" ]] || fail "$game --version: $("$game" --version)"
home="$tmp/home"
mkdir -p "$home"
env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME="$home" "$target/usr/games/velmo-launch" --version \
    >/dev/null || fail "velmo-launch --version failed"
[[ -f "$home/.local/share/Velmo/velmo-theme.mid" ]] ||
    fail "the installed velmo-launch did not copy the tune into the new game folder"

log "starting $game on a private X server"
bash "$here/start_test.sh" "$game" || fail "the installed game did not start and show its window"

# --- purge -----------------------------------------------------------------
log "purging"
if [[ -z "$target" ]]; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -q -o DPkg::Lock::Timeout=600 velmo \
        >"$tmp/apt.log" 2>&1 || fail "apt-get purge failed: $(tail -n 20 "$tmp/apt.log")"
    systemInstall=0
else
    dpkg --root="$target" --force-not-root --log=/dev/null --purge velmo >"$tmp/dpkg.log" 2>&1 ||
        fail "dpkg --root --purge failed: $(cat "$tmp/dpkg.log")"
fi
[[ -z "$(installedStatus)" || "$(installedStatus)" == "un"* ]] ||
    fail "the package is still known after the purge: $(installedStatus)"
# Every file is gone; a folder that stays belongs to another package or
# holds files of others.
left=()
for path in "${owned[@]}"; do
    [[ "$path" == / || "$path" == /. ]] && continue
    if [[ -L "$target$path" || (-e "$target$path" && ! -d "$target$path") ]]; then
        left+=("$path")
    elif [[ -d "$target$path" && -z "$(ls -A "$target$path")" ]] &&
        ! dpkg-query "${admin[@]}" -S "$path" >/dev/null 2>&1; then
        left+=("$path/")
    fi
done
((${#left[@]} == 0)) || fail "the purge left: ${left[*]}"
if [[ -n "$target" ]]; then
    # The throwaway root held nothing else: only dpkg's own database stays.
    rest="$(find "$target" -mindepth 1 -path "$target/var" -prune -o -print)"
    [[ -z "$rest" ]] || fail "the purge left in the throwaway root: $rest"
fi
log "PASS: nothing of the package is left"
