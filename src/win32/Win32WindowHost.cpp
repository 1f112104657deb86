/*
 * Keeps one view per window model, keyed by the model's address. A closed view stays in the map,
 * detached, until the next show of its model or destroyAll removes it.
 */
#include "win32/Win32WindowHost.h"

#include "win32/Win32FormView.h"

namespace velmo::win32 {

Win32WindowHost::Win32WindowHost(ImageLibrary& images, MessageLoop& loop)
    : images_(images), loop_(loop) {}

Win32WindowHost::~Win32WindowHost() {
    destroyAll();
}

void Win32WindowHost::showModeless(form::Window& window) {
    if (Win32FormView* view = viewOf(window)) {
        view->bringToFront();
        return;
    }
    // A view whose windows the player closed goes now, outside its own
    // window procedure.
    views_.erase(&window);
    window.load();
    auto view = std::make_unique<Win32FormView>(window, images_, loop_);
    // Only detaches, because the callback is a member of the view and erasing the view here would
    // destroy it while it runs.
    view->onClosed = [view = view.get()] { view->detach(); };
    view->show();
    views_[&window] = std::move(view);
}

Win32FormView* Win32WindowHost::viewOf(const form::Window& window) const {
    const auto it = views_.find(&window);
    return it != views_.end() && it->second->alive() ? it->second.get() : nullptr;
}

void Win32WindowHost::destroyAll() {
    // Every view stops watching its model before the first one is destroyed.
    for (auto& [window, view] : views_) {
        view->detach();
    }
    views_.clear();
}

}  // namespace velmo::win32
