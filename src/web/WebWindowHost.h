#pragma once

#include <memory>
#include <vector>

#include "platform/WindowHost.h"
#include "web/WebFormView.h"

namespace velmo::web {

// Shows further windows (the about box) as dialogs on the page, each with a
// view of its own while it is open. The dialog is modeless: the game behind
// it goes on.
class WebWindowHost : public WindowHost {
  public:
    WebWindowHost() = default;
    ~WebWindowHost() override;
    WebWindowHost(const WebWindowHost&) = delete;
    WebWindowHost& operator=(const WebWindowHost&) = delete;

    void showModeless(form::Window& window) override;

    // Draws the open dialogs, and drops the views of those the player closed.
    void draw();

  private:
    std::vector<std::unique_ptr<WebFormView>> views_;
};

}  // namespace velmo::web
