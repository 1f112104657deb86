#!/usr/bin/env bash
# Saves of the Windows edition through links under Wine: links made on the
# Linux side (Wine shows them as the files they point at), saved through
# by LinkTest.cpp, then checked from Linux: a link to the records is still
# that link and the records are in the file it points at, with the copy
# and the lock beside that file; a link to a file that is gone is left as
# it was and nothing is made in its place.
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
mkdir "$folder/records" "$folder/linked" "$folder/dangling"
printf 'old\r\n' >"$folder/records/kiroku.txt"
ln -s ../records/kiroku.txt "$folder/linked/kiroku.txt"
ln -s ../records/gone.txt "$folder/dangling/kiroku.txt"

# Wine's drive Z: is the Linux root.
windowsFolder="Z:${folder//\//\\}"
VELMO_LINK_FOLDER="$windowsFolder" "$wineRun" --capture "$exe" || fail "the saves through links failed"

[[ "$(readlink "$folder/linked/kiroku.txt")" == ../records/kiroku.txt ]] ||
    fail "the link to the records is no longer that link"
[[ "$(cat "$folder/records/kiroku.txt")" == $'new\r\nold\r' ]] ||
    fail "the records are not in the file the link points at"
[[ "$(readlink "$folder/dangling/kiroku.txt")" == ../records/gone.txt ]] ||
    fail "the link to a file that is gone was replaced"
[[ ! -e "$folder/records/gone.txt" ]] || fail "a save through a dangling link made its file"
left="$(cd "$folder" && find . -mindepth 2 | LC_ALL=C sort | tr '\n' ' ')"
[[ "$left" == "./dangling/kiroku.txt ./linked/kiroku.txt ./records/.kiroku.txt.lock ./records/kiroku.txt " ]] ||
    fail "the folders hold: $left"
echo "PASS"
