#!/usr/bin/env bash
# Puts the browser edition's synthesizer and soundfont into a built site's
# music/ folder: js-synthesizer and its FluidSynth build from node_modules
# (npm ci installs them from package-lock.json) and Debian's small General
# MIDI soundfont, with their licences. The page fetches them at the first
# level with music, not with the page.
#   usage: scripts/web-music-files.sh SITE_FOLDER
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
site="${1:?usage: web-music-files.sh SITE_FOLDER}"
synth="$root/node_modules/js-synthesizer"
soundfont="${VELMO_WEB_SOUNDFONT:-/usr/share/sounds/sf2/TimGM6mb.sf2}"

if [[ ! -f "$synth/dist/js-synthesizer.min.js" ]]; then
    (cd "$root" && npm ci --no-audit --no-fund)
fi
[[ -f "$soundfont" ]] || { echo "web-music-files: no soundfont at $soundfont (timgm6mb-soundfont)" >&2; exit 1; }

mkdir -p "$site/music"
cp "$synth/dist/js-synthesizer.min.js" "$synth/dist/js-synthesizer.worklet.min.js" "$site/music/"
# Ours: lets only changes of the synthesizer's status reach the page and rests
# it while it is silent; renders a song once into samples.
cp "$root/src/web/page/synth-status.worklet.js" "$root/src/web/page/song-render.worker.js" "$site/music/"
cp "$synth/externals/libfluidsynth-2.4.6.js" "$site/music/libfluidsynth.js"
cp "$soundfont" "$site/music/TimGM6mb.sf2"
cp "$synth/LICENSE" "$site/music/LICENSE.js-synthesizer.txt"
cp "$synth/externals/LICENSE.fluidsynth.txt" "$site/music/LICENSE.fluidsynth.txt"
cp /usr/share/doc/timgm6mb-soundfont/copyright "$site/music/LICENSE.TimGM6mb.txt"
