#!/usr/bin/env bash
# Saves of the Windows edition through links under Wine: links made on the
# Linux side (Wine shows them as the files they point at), saved through
# by LinkTest.cpp, then checked from Linux: every link is still that link,
# the records are in the file it points at, with the lock beside that file
# and no copy left; a link to a file that is gone has that file made, and
# a link into a folder that is gone makes nothing.
#   usage: link_test.sh VELMO_WIN32_LINK_TESTS_EXE
set -euo pipefail

exe="$1"
wineRun="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)/wine-run.sh"
fail() {
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}

folder="$(mktemp -d "${TMPDIR:-/tmp}/velmo-links.XXXXXXXX")"
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/records" "$folder/linked" "$folder/dangling" "$folder/broken"
printf 'old\r\n' >"$folder/records/kiroku.txt"
ln -s ../records/kiroku.txt "$folder/linked/kiroku.txt"
ln -s ../records/gone.txt "$folder/dangling/kiroku.txt"
ln -s ../nowhere/kiroku.txt "$folder/broken/kiroku.txt"

# Wine's drive Z: is the Linux root.
windowsFolder="Z:${folder//\//\\}"
VELMO_LINK_FOLDER="$windowsFolder" "$wineRun" --capture "$exe" || fail "the saves through links failed"

for link in linked/kiroku.txt:../records/kiroku.txt dangling/kiroku.txt:../records/gone.txt \
    broken/kiroku.txt:../nowhere/kiroku.txt; do
    [[ -L "$folder/${link%%:*}" && "$(readlink "$folder/${link%%:*}")" == "${link#*:}" ]] ||
        fail "${link%%:*} is no longer a link to ${link#*:}"
done
[[ "$(cat "$folder/records/kiroku.txt")" == $'new\r\nold\r' ]] ||
    fail "the records are not in the file the link points at"
[[ "$(cat "$folder/records/gone.txt")" == $'new\r' ]] ||
    fail "a save through a link to a file that is gone did not make that file"
left="$(cd "$folder" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')"
expected="./broken ./broken/kiroku.txt ./dangling ./dangling/kiroku.txt ./linked ./linked/kiroku.txt"
expected+=" ./records ./records/.gone.txt.lock ./records/.kiroku.txt.lock ./records/gone.txt"
expected+=" ./records/kiroku.txt "
[[ "$left" == "$expected" ]] || fail "the folders hold: $left"
echo "PASS"
