#!/usr/bin/env bash
# Builds the browser edition (scripts/build-web.sh), after installing what
# that needs (scripts/install-deps.sh web), serves the site on this machine
# only (127.0.0.1, on a free port the system chooses) and opens it in the
# default browser. Ctrl+C stops the server.
#   usage: scripts/serve-web.sh [--no-build] [--no-open] [PORT]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
site="${VELMO_WEB_BUILD:-$root/build-web}/site"
build=1
open=1
port=0
for argument in "$@"; do
    case "$argument" in
    --no-build) build=0 ;;
    --no-open) open=0 ;;
    *) port="$argument" ;;
    esac
done
if ((build)); then
    "$root/scripts/install-deps.sh" web
    "$root/scripts/build-web.sh" "$site"
fi

exec python3 - "$site" "$port" "$open" <<'PY'
import functools
import http.server
import os
import sys
import webbrowser

site, port, open_it = sys.argv[1], int(sys.argv[2]), sys.argv[3] == "1"


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".sf2": "application/octet-stream",
    }


server = http.server.ThreadingHTTPServer(("127.0.0.1", port),
                                         functools.partial(Handler, directory=site))
url = "http://127.0.0.1:%d/" % server.server_port
print("Velmo is served at", url, flush=True)
if open_it:
    if not (os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY")):
        print("No desktop session here: open", url, "in a browser on this machine", flush=True)
    elif not webbrowser.open(url):
        print("No browser found: open", url, "in your browser", flush=True)
    elif os.geteuid() == 0:
        # Chromium refuses to start as root; the call above cannot tell.
        print("If no browser opened (Chromium does not run as root), open", url,
              "in a browser of your own user", flush=True)
print("Ctrl+C stops the server.", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PY
