#!/usr/bin/env bash
# Builds the browser edition of Velmo into one folder of static files,
# OUTPUT_FOLDER (default build-web/site/): the page (index.html, velmo.css,
# velmo-page.js and its painter velmo-paint.js), the game (velmo.js, velmo.wasm), its images and tune in
# assets/, the synthesizer and its soundfont in music/, the manual
# (manual.html), the web app manifest and the service worker that keeps it
# all for offline play. Prints each file's size and
# the first load's total, compressed with gzip -9.
#   usage: scripts/build-web.sh [OUTPUT_FOLDER]
# Serve the folder from any static web server on localhost, for example
#   python3 -m http.server --bind 127.0.0.1 --directory build-web/site 8000
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELMO_WEB_BUILD:-$root/build-web}"
site="${1:-$build/site}"
jobs="${VELMO_JOBS:-$(nproc)}"
((jobs <= 6)) || jobs=6

for tool in cmake em++ node python3 gzip sha256sum; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "build-web: '$tool' is missing (scripts/install-deps.sh installs it)" >&2
        exit 1
    }
done
# emcc runs on Node.js and needs Debian's modules for it.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# The CMake preset web-release, in its own folder or in VELMO_WEB_BUILD.
(cd "$root" && cmake --preset web-release -B "$build") >/dev/null
cmake --build "$build" --target velmo --parallel "$jobs"

rm -rf "$site"
mkdir -p "$site/assets/icons"
page="$root/src/web/page"
for name in index.html velmo.css velmo-page.js velmo-paint.js velmo.webmanifest manual.css; do
    cp "$page/$name" "$site/$name"
done
cp "$build/velmo.js" "$build/velmo.wasm" "$site/"
for name in bomb.png kigouka.png pointer.png time.png velmo.png velmo.svg velmo-theme.mid; do
    cp "$root/assets/$name" "$site/assets/$name"
done
cp "$root/assets/icons/velmo-128.png" "$root/assets/icons/velmo-256.png" "$site/assets/icons/"
# The synthesizer and the soundfont in music/.
"$root/scripts/web-music-files.sh" "$site"

# The manual: what differs in the browser, then the game's own manual.
python3 - "$page/manual-browser.html" "$root/assets/readme.txt" "$site/manual.html" <<'PY'
import html, sys
browser, readme, out = sys.argv[1:]
with open(browser, encoding="utf-8") as f:
    page = f.read()
with open(readme, encoding="utf-8") as f:
    text = html.escape(f.read())
with open(out, "w", encoding="utf-8") as f:
    f.write(page.replace("@README@", text))
PY

# The service worker keeps every file but the soundfont, which is fetched
# (and then kept) when the music first plays. Its cache is named after the
# files' contents, so a new build replaces the old copy.
files=$(cd "$site" && find . -type f ! -name '*.sf2' ! -name sw.js | sed 's|^\./||' | LC_ALL=C sort)
stamp=$(cd "$site" && sha256sum $files "$page/sw.js" | sha256sum | cut -c1-16)
list="'./'"
for name in $files; do
    list="$list, './$name'"
done
sed -e "s|@BUILD@|$stamp|" -e "s|@FILES@|$list|" "$page/sw.js" >"$site/sw.js"

# The first load, compressed as a server would send it.
total=0
printf '%-36s %10s %10s\n' file bytes gzip-9
for name in $files sw.js; do
    raw=$(stat -c %s "$site/$name")
    packed=$(gzip -9 -c "$site/$name" | wc -c)
    total=$((total + packed))
    printf '%-36s %10d %10d\n' "$name" "$raw" "$packed"
done
printf '%-36s %10s %10d (%s KiB)\n' "first load" "" "$total" "$((total / 1024))"
echo "build-web: the site is in $site"
