#pragma once

#include <map>

#include <QPointer>
#include <QString>

#include "platform/WindowHost.h"

namespace velmo::qt {

class QtFormView;

// Shows further windows (the about box) modeless and without an owner,
// each with a view of its own. The first show loads the model and builds
// the view; a show while it is on screen only brings it to the front. When
// the player closes it, the model is unloaded and the view destroyed; the
// next show loads and builds it afresh.
class QtWindowHost : public WindowHost {
  public:
    explicit QtWindowHost(QString assetsFolder);
    ~QtWindowHost() override;
    QtWindowHost(const QtWindowHost&) = delete;
    QtWindowHost& operator=(const QtWindowHost&) = delete;

    void showModeless(form::Window& window) override;

    // The view of a window now on screen, or null.
    QtFormView* viewOf(const form::Window& window) const;

    // Destroys every view still open, without unloading its model; for the
    // end of the program, before the models go.
    void destroyAll();

  private:
    QString assetsFolder_;
    std::map<const form::Window*, QPointer<QtFormView>> views_;
};

}  // namespace velmo::qt
