#pragma once

#include "form/Window.h"

namespace velmo {

// Shows further top-level windows. The host runs the window's `load()` before
// its first show, and its `unload()` when the player closes it.
class WindowHost {
  public:
    virtual ~WindowHost() = default;
    // Shows the window modeless and without an owner; one already on screen
    // is only brought to the front.
    virtual void showModeless(form::Window& window) = 0;
};

}  // namespace velmo
