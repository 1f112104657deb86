#!/usr/bin/env bash
# The browser edition's whole-program tests in Debian's headless Chromium,
# driven from playwright-core, and one in Firefox ESR, driven from
# puppeteer-core over WebDriver BiDi (both pinned in package-lock.json).
#   usage: scripts/test-web-browser.sh [node --test options]
# Installs the npm packages from the lock file when they are missing, builds
# the storage check page and the site (scripts/build-web.sh, in
# build-web-browser/ unless VELMO_WEB_BUILD or VELMO_SITE say otherwise),
# then runs tests/web/browser. Each test serves its site on 127.0.0.1 with a port the
# system chooses and starts its own browser, which it stops by its id.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

if [[ ! -d node_modules/playwright-core || package-lock.json -nt node_modules/.package-lock.json ]]; then
    npm ci --no-audit --no-fund
fi

# The storage check: the file system seam alone, on a page of its own, built
# with AddressSanitizer and UndefinedBehaviorSanitizer, either of which
# stops the page's program (and so fails its test) at the first finding.
checks="build-web-browser/checks"
mkdir -p "$checks"
cp tests/web/browser/storage.html "$checks/index.html"
em++ -std=c++20 -O1 -g -Wall -Wextra -Werror -Isrc \
    -fsanitize=address,undefined -fno-sanitize-recover=all -sALLOW_MEMORY_GROWTH=1 \
    tests/web/browser/StorageCheck.cpp src/web/WebFileSystem.cpp src/web/WebSettings.cpp \
    src/web/WebBeeper.cpp src/text/Text.cpp \
    -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536 \
    '-sASYNCIFY_IMPORTS=[velmo_file_read,velmo_file_replace,velmo_lock_acquire]' \
    '-sEXPORTED_RUNTIME_METHODS=[ccall,cwrap]' \
    --js-library src/web/services.js --pre-js src/web/services-pre.js \
    -o "$checks/storage-check.js"
export VELMO_STORAGE_CHECK="$root/$checks"

# The site: built by scripts/build-web.sh unless VELMO_SITE names one.
if [[ -z "${VELMO_SITE:-}" ]]; then
    export VELMO_WEB_BUILD="${VELMO_WEB_BUILD:-$root/build-web-browser}"
    scripts/build-web.sh >/dev/null
    export VELMO_SITE="$VELMO_WEB_BUILD/site"
fi
[[ -f "$VELMO_SITE/music/TimGM6mb.sf2" ]] || scripts/web-music-files.sh "$VELMO_SITE"

exec node --test --test-concurrency=1 "$@" tests/web/browser/
