#pragma once

#include <memory>

#include <QAction>
#include <QPointer>

#include "form/MenuItem.h"

namespace velmo::qt {

// Keeps a menu item's enabled state on its QAction and forwards the action's
// trigger to the item's click. The action belongs to its menu.
class MenuBinding : public form::MenuItem::Observer {
  public:
    MenuBinding(form::MenuItem& item, QAction* action);
    ~MenuBinding() override;
    MenuBinding(const MenuBinding&) = delete;
    MenuBinding& operator=(const MenuBinding&) = delete;

    form::MenuItem& item() const { return item_; }
    QAction* action() const { return action_; }

    // Stops watching the model and forwarding the action's trigger to it.
    void detach();

    void enabledChanged() override;

  private:
    form::MenuItem& item_;
    QPointer<QAction> action_;
    std::unique_ptr<QObject> forwarding_ = std::make_unique<QObject>();
    bool attached_ = true;
};

}  // namespace velmo::qt
