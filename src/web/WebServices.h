#pragma once

#include "web/WebBeeper.h"
#include "web/WebFileSystem.h"
#include "web/WebSettings.h"

namespace velmo::web {

// The browser's services behind the platform seams, for the runtime to own
// and hand to the game: files, settings and the beep.
//
// How a program uses them:
// - Link velmo_web_services (src/web/services.cmake, included by
//   src/web/CMakeLists.txt). It brings its link options: Asyncify, its
//   JavaScript library (services.js) and the code run before the game
//   (services-pre.js), which loads the tune and the list of stored files
//   before main runs and adds the records' download and load controls
//   (#velmo-files) to the page.
// - Deliver the page's events into the game through exported C functions
//   (EMSCRIPTEN_KEEPALIVE, called directly or by ccall), not embind: a save
//   and the word file's load suspend the export that led to them, which
//   returns to JavaScript at once; the game's handler goes on when the
//   browser answers. Other events may come in meanwhile (the animation goes
//   on while the file chooser is open); a second save or load then fails at
//   once, as a busy file would.
// - Give the menu item that loads the word file the attribute
//   data-menu-item="user", so that a file dropped on the page loads through
//   it (and aria-disabled="true" or disabled while it is disabled).
// - The site holds the game's tune as velmo-theme.mid beside index.html.
struct WebServices {
    WebFileSystem files;
    WebSettings settings;
    WebBeeper beeper;
};

}  // namespace velmo::web
