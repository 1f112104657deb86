#include "qt/QtWindowHost.h"

#include "qt/QtFormView.h"

namespace velmo::qt {

QtWindowHost::QtWindowHost(QString assetsFolder) : assetsFolder_(std::move(assetsFolder)) {}

QtWindowHost::~QtWindowHost() {
    destroyAll();
}

void QtWindowHost::showModeless(form::Window& window) {
    if (QtFormView* view = viewOf(window)) {
        if (view->isMinimized()) {
            view->showNormal();
        }
        view->raise();
        view->activateWindow();
        return;
    }
    window.load();
    auto* view = new QtFormView(window, assetsFolder_);
    view->setAttribute(Qt::WA_QuitOnClose, true);
    views_[&window] = view;
    QObject::connect(view, &QtFormView::closed, view, [this, view, &window] {
        // The model may be shown again before the view is gone: let go of
        // it now, and of the entry, so that a new view takes over cleanly.
        view->detach();
        if (auto it = views_.find(&window); it != views_.end() && it->second == view) {
            views_.erase(it);
        }
        view->deleteLater();
    });
    view->show();
}

QtFormView* QtWindowHost::viewOf(const form::Window& window) const {
    const auto it = views_.find(&window);
    return it == views_.end() ? nullptr : it->second.data();
}

void QtWindowHost::destroyAll() {
    for (auto& [window, view] : views_) {
        delete view.data();
    }
    views_.clear();
}

}  // namespace velmo::qt
