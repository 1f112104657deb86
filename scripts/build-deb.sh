#!/usr/bin/env bash
# Builds Velmo's Debian package, velmo_<version>_<arch>.deb, and puts it in
# the current folder (or in --output DIR). The package is built with
# dpkg-buildpackage in a temporary copy of the source tree, so the tree
# itself stays clean. Build dependencies that are missing are installed
# first (through sudo when not root). Then, to install the game:
#   sudo apt install ./velmo_<version>_amd64.deb
#   usage: scripts/build-deb.sh [--output DIR]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
output="$PWD"
while (($# > 0)); do
    case "$1" in
        --output)
            (($# >= 2)) || { echo "build-deb: --output needs a folder" >&2; exit 2; }
            output="$2"
            shift 2
            ;;
        -h | --help)
            sed -n '2,8s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"
            exit 0
            ;;
        *)
            echo "build-deb: unknown argument '$1'" >&2
            echo "usage: scripts/build-deb.sh [--output DIR]" >&2
            exit 2
            ;;
    esac
done
mkdir -p -- "$output"
output="$(cd -- "$output" && pwd)"

# The version is set once, in CMakeLists.txt; the package's changelog must
# have an entry for it.
cmakeVersion="$(sed -n 's/^project(Velmo VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
packageVersion="$(sed -n '1s/^velmo (\([^)]*\)).*/\1/p' "$root/debian/changelog")"
if [[ -z "$cmakeVersion" || "$cmakeVersion" != "$packageVersion" ]]; then
    echo "build-deb: CMakeLists.txt has version '$cmakeVersion' but debian/changelog '$packageVersion';" >&2
    echo "build-deb: add a debian/changelog entry for the new version (dch -v $cmakeVersion)" >&2
    exit 1
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/velmo-deb.XXXXXXXX")"
trap 'rm -rf "$work"' EXIT
copy="$work/velmo-$packageVersion"
mkdir -p "$copy"

# The copy: the files git knows of (committed or not, without the ignored
# build folders); in a tree without git, everything but build folders and
# packages.
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$root" ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do
            [[ -e "$root/$file" || -L "$root/$file" ]] && printf '%s\0' "$file"
        done |
        tar -C "$root" --null --files-from=- -cf - | tar -C "$copy" -xf -
else
    tar -C "$root" --exclude='./build' --exclude='./build-*' --exclude='./obj-*' \
        --exclude='./*.deb' -cf - . | tar -C "$copy" -xf -
fi

if [[ "$(id -u)" == 0 ]]; then
    asRoot=(env)
else
    asRoot=(sudo env)
fi
if ! command -v dpkg-checkbuilddeps >/dev/null 2>&1 ||
    ! (cd "$copy" && dpkg-checkbuilddeps >/dev/null 2>&1); then
    echo "build-deb: installing the build dependencies"
    "${asRoot[@]}" DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${asRoot[@]}" DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q "$copy"
fi

# At most four compiler jobs; no debug-symbol package.
options="${DEB_BUILD_OPTIONS:-}"
if [[ " $options " != *" parallel="* ]]; then
    jobs="$(nproc)"
    ((jobs > 4)) && jobs=4
    options="$options parallel=$jobs"
fi
export DEB_BUILD_OPTIONS="${options# } noautodbgsym"

echo "build-deb: dpkg-buildpackage in $copy"
(cd "$copy" && dpkg-buildpackage -us -uc -b) >"$work/build.log" 2>&1 || {
    tail -n 30 "$work/build.log" >&2
    echo "build-deb: dpkg-buildpackage failed (the last lines of its output are above)" >&2
    exit 1
}

arch="$(dpkg-architecture -qDEB_HOST_ARCH)"
package="velmo_${packageVersion}_$arch.deb"
[[ -f "$work/$package" ]] || {
    echo "build-deb: dpkg-buildpackage made no $package" >&2
    exit 1
}
cp -- "$work/$package" "$output/"
echo "build-deb: $output/$package"
