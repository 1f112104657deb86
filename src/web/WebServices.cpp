#include "web/WebServices.h"

#include <emscripten.h>

#include "web/PageBridge.h"

namespace velmo::web {

void WebMessageBox::showError(const Text& message) {
    driver_.hold();
    page::alertMessage(toUtf8(message));
    driver_.release();
}

bool WebShell::openDocument(const Text& /*folder*/, const Text& fileName) {
    page::openInNewTab(fileName == u"readme.txt" ? "manual.html" : toUtf8(fileName));
    return true;
}

void WebEndOfGame::endNow() {
    emscripten_cancel_main_loop();
    page::showEnded();
    // Leaves the program where it stands, as ending a process does: no
    // destructor runs and nothing after this call.
    emscripten_force_exit(0);
}

DateTime WebClock::now() {
    return page::localDateTime();
}

Text WebClock::generalDate(const DateTime& when) {
    Text text = fromUtf8(page::localeDateText(when.year, when.month, when.day));
    if (!when.isMidnight()) {
        text += u' ';
        text += fromUtf8(page::localeTimeText(when.hour, when.minute, when.second));
    }
    return text;
}

char16_t WebClock::decimalSeparator() {
    const Text separator = fromUtf8(page::localeDecimalSeparator());
    return separator.empty() ? u'.' : separator.front();
}

}  // namespace velmo::web
