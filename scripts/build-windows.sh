#!/usr/bin/env bash
# Builds the Windows edition of Velmo on Debian (the CMake preset
# windows-release: cross-built with mingw-w64, optimised; then stripped) and packs it twice, into OUTPUT_FOLDER (default
# dist/):
#   Velmo-VERSION-windows-x64.zip        the portable game: velmo.exe,
#                                        readme.txt, the tune, the licence
#                                        and the licences' texts
#   Velmo-VERSION-windows-x64-setup.exe  the installer (NSIS): Start-menu
#                                        entry, uninstaller, game folder
#                                        %LOCALAPPDATA%\Velmo
# readme.txt goes out as Notepad reads it best: UTF-8 with a byte-order
# mark, CR LF line ends.
#   usage: scripts/build-windows.sh [OUTPUT_FOLDER]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/dist}"
build="${VELMO_WINDOWS_BUILD:-$root/build-windows}"
jobs="${VELMO_JOBS:-$(nproc)}"
((jobs <= 4)) || jobs=4
triplet=x86_64-w64-mingw32

for tool in cmake ninja "$triplet-g++-posix" "$triplet-strip" makensis zip; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "build-windows: '$tool' is missing (scripts/install-deps.sh installs it)" >&2
        exit 1
    }
done

# The preset windows-release, in its own folder or in VELMO_WINDOWS_BUILD.
(cd "$root" && cmake --preset windows-release -B "$build")
cmake --build "$build" --parallel "$jobs"

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
[[ -n "$version" ]] || {
    echo "build-windows: no project version in $build/CMakeCache.txt" >&2
    exit 1
}
name="Velmo-$version-windows-x64"

# Text for Windows: a byte-order mark and CR LF line ends.
windows_text() {
    printf '\xEF\xBB\xBF'
    sed -e '1s/^\xEF\xBB\xBF//' -e 's/\r$//' -e 's/$/\r/' "$1"
}

stage="$build/package"
rm -rf "$stage"
portable="$stage/$name"
mkdir -p "$portable"
"$triplet-strip" -o "$portable/velmo.exe" "$build/velmo.exe"
windows_text "$root/src/win32/readme.txt" >"$portable/readme.txt"
cp "$root/assets/velmo-theme.mid" "$portable/"
for licence in LICENSE LICENSE.txt LICENSE.md COPYING; do
    if [[ -f "$root/$licence" ]]; then
        windows_text "$root/$licence" >"$portable/LICENSE.txt"
        break
    fi
done
# The licences' full texts, where the licence file names them.
if [[ -d "$root/LICENSES" ]]; then
    mkdir -p "$portable/LICENSES"
    for text in "$root"/LICENSES/*.txt; do
        windows_text "$text" >"$portable/LICENSES/$(basename "$text")"
    done
fi

mkdir -p "$out"
rm -f "$out/$name.zip" "$out/$name-setup.exe"
(cd "$stage" && zip -q -X -r "$out/$name.zip" "$name")

installer="$stage/installer"
cp -r "$portable" "$installer"
"$triplet-strip" -o "$installer/velmo-launch.exe" "$build/velmo-launch.exe"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$installer" \
    -DICON="$build/src/win32/velmo.ico" -DOUTFILE="$out/$name-setup.exe" \
    "$root/src/win32/installer/velmo.nsi"

echo "build-windows: $out/$name.zip"
unzip -l "$out/$name.zip" | sed 's/^/  /'
echo "build-windows: $out/$name-setup.exe ($(stat -c %s "$out/$name-setup.exe") bytes)"
