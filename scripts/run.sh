#!/usr/bin/env bash
# Builds Velmo (the CMake preset `release`, in build/, incrementally) and
# starts it through its launcher, in the player's game folder
# ~/.local/share/Velmo. Installs first what building and running the game
# needs, and nothing more (scripts/install-deps.sh run).
#   usage: scripts/run.sh
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build" # the release preset's folder
cd "$root"

scripts/install-deps.sh run

cmake --preset release >/dev/null
cmake --build --preset release

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "run.sh: Velmo is built ($build/velmo), but there is no graphical display to show it on:" >&2
    echo "run.sh: neither DISPLAY (X11) nor WAYLAND_DISPLAY (Wayland) is set." >&2
    echo "run.sh: run this from a terminal inside a desktop session." >&2
    exit 1
fi

launcher="$build/velmo-launch"
[[ -x "$launcher" ]] || {
    echo "run.sh: the launcher $launcher is missing from the build" >&2
    exit 1
}
exec "$launcher"
