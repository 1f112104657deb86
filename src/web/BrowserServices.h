#pragma once

#include "web/WebBeeper.h"
#include "web/WebFileSystem.h"
#include "web/WebMci.h"
#include "web/WebSettings.h"

namespace velmo::web {

// The browser's services that keep the game's files, settings and sound,
// for the runtime to own and hand to the game in place of stand-ins.
//
// How a program uses them:
// - Link velmo_web_services (src/web/services.cmake: include() it from
//   src/web/CMakeLists.txt). It brings its link options: Asyncify, its
//   JavaScript library (services.js) and the code run before the game
//   (services-pre.js), which loads the tune and the list of stored files
//   before main runs and adds the records' and the music's controls
//   (#velmo-files) to the page.
// - Deliver the page's events into the game through exported C functions
//   (EMSCRIPTEN_KEEPALIVE, called directly or by ccall), not embind: a save
//   and the word file's load suspend the export that led to them, which
//   returns to JavaScript at once; the game's handler goes on when the
//   browser answers. Emscripten's main loop pauses meanwhile. Other events
//   may still come in; a second save or load then fails at once, as a busy
//   file would.
// - A file dropped on the page loads as the word file through the menu
//   item with the id "menu-user" (unless its aria-disabled is "true").
// - The site holds the game's tune as assets/velmo-theme.mid, and the
//   synthesizer in music/ (scripts/web-music-files.sh).
struct BrowserServices {
    WebFileSystem files;
    WebSettings settings;
    WebMci mci;
    WebBeeper beeper;
};

}  // namespace velmo::web
