/*
 * Links one menu item and one QAction in both directions until detach, which may be called
 * repeatedly.
 */
#include "qt/MenuBinding.h"

namespace velmo::qt {

MenuBinding::MenuBinding(form::MenuItem& item, QAction* action) : item_(item), action_(action) {
    action->setObjectName(QString::fromStdString(item.name()));
    action->setEnabled(item.enabled());
    // forwarding_ is the connection's context object, so destroying it in detach ends the
    // forwarding even if the action lives on.
    QObject::connect(action, &QAction::triggered, forwarding_.get(), [&item] { item.click(); });
    item.setObserver(this);
}

MenuBinding::~MenuBinding() {
    detach();
}

void MenuBinding::detach() {
    if (attached_) {
        item_.setObserver(nullptr);
        forwarding_.reset();
        attached_ = false;
    }
}

void MenuBinding::enabledChanged() {
    if (action_ != nullptr) {
        action_->setEnabled(item_.enabled());
    }
}

}  // namespace velmo::qt
