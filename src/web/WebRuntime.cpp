#include "web/WebRuntime.h"

#include <emscripten.h>

#include "music/MusicDiscovery.h"
#include "text/Text.h"
#include "web/PageBridge.h"

namespace velmo::web {

WebRuntime::WebRuntime()
    : services_{browser_.beeper, messageBox_, browser_.settings, random_, shell_,       process_,
                clock_,          clock_,      browser_.files,    paths_,  browser_.mci, windows_,
                desktop_} {}

void WebRuntime::run(WebFormView& mainView) {
    mainView_ = &mainView;
    mainView.window().load();
    mainView.draw();
    prepareMusic();
    driver_.start();
    // Frames come from requestAnimationFrame; the last argument leaves
    // main() here, its objects alive.
    emscripten_set_main_loop_arg(&WebRuntime::onFrame, this, 0, 1);
    __builtin_unreachable();
}

void WebRuntime::onFrame(void* runtime) {
    static_cast<WebRuntime*>(runtime)->frame();
}

void WebRuntime::frame() {
    driver_.frame();
    mainView_->draw();
    windows_.draw();
}

void WebRuntime::prepareMusic() {
    // The file the game's own discovery finds, which every level plays: got
    // ready behind the title, once it is drawn, so that the first level does
    // not pay for its synthesis while words fall. The page does the work
    // later, off this call.
    const Text song = music::findMusicFile(browser_.files, paths_);
    if (!song.empty()) {
        browser_.mci.prepare(toUtf8(song));
    }
}

}  // namespace velmo::web
