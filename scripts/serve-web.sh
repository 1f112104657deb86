#!/usr/bin/env bash
# Builds the browser edition (scripts/build-web.sh), serves the site on this
# machine only (127.0.0.1, on a free port the system chooses) and opens it
# in the default browser. Ctrl+C stops the server.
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
((build == 0)) || "$root/scripts/build-web.sh" "$site"

exec python3 - "$site" "$port" "$open" <<'PY'
import functools
import http.server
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
    webbrowser.open(url)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PY
