// The functions the page's script calls (page/velmo-page.js), each with the
// handle of the view it was given: the player's clicks, committed text,
// keys, menu choices and closed dialogs, and the animation frame.

#include <emscripten.h>

#include <cstdint>

#include "web/WebFormView.h"

namespace {

template <typename T>
T& fromHandle(int handle) {
    // WebAssembly's addresses are 32 bits: the page holds the object's address.
    return *reinterpret_cast<T*>(static_cast<std::intptr_t>(handle));  // NOLINT
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void velmoWebClick(int view, int element) {
    fromHandle<velmo::web::WebFormView>(view).click(element);
}

EMSCRIPTEN_KEEPALIVE void velmoWebEnterText(int view, int element, const char* utf8) {
    fromHandle<velmo::web::WebFormView>(view).enterText(element, utf8);
}

EMSCRIPTEN_KEEPALIVE int velmoWebKeyDown(int view, int keyCode, int shift) {
    return fromHandle<velmo::web::WebFormView>(view).keyDown(keyCode, shift) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void velmoWebMenuClick(int view, int item) {
    fromHandle<velmo::web::WebFormView>(view).menuClick(item);
}

EMSCRIPTEN_KEEPALIVE void velmoWebClosed(int view) {
    fromHandle<velmo::web::WebFormView>(view).closed();
}

}  // extern "C"
