#include "web/WebWindowHost.h"

#include <algorithm>

#include "web/PageBridge.h"

namespace velmo::web {

WebWindowHost::~WebWindowHost() = default;

void WebWindowHost::showModeless(form::Window& window) {
    draw();  // a view the player closed since the last frame goes first
    for (const auto& view : views_) {
        if (&view->window() == &window) {
            page::focusElement(view->handle(), -1);  // to the front
            return;
        }
    }
    window.load();
    views_.push_back(std::make_unique<WebFormView>(window, window.name(), true));
}

void WebWindowHost::draw() {
    std::erase_if(views_, [](const auto& view) { return view->closeRequested(); });
    for (const auto& view : views_) {
        view->draw();
    }
}

}  // namespace velmo::web
