/*
 * Adds a click handler to a captioned element. A view or test calls click(), which runs the
 * handler synchronously if the button's state at that moment allows it.
 */
#pragma once

#include <functional>

#include "form/CaptionedElement.h"

namespace velmo::form {

// A push button. Clicks reach `onClick` only while it is visible and enabled.
class CommandButton : public CaptionedElement {
  public:
    CommandButton(std::string name, float left, float top, float width, float height,
                  Look look = {}, Text caption = {})
        : CaptionedElement(std::move(name), ElementKind::CommandButton, left, top, width, height,
                           std::move(look), std::move(caption)) {}
    CommandButton(Window& window, std::string name, float left, float top, float width,
                  float height, Look look = {}, Text caption = {})
        : CaptionedElement(window, std::move(name), ElementKind::CommandButton, left, top, width,
                           height, std::move(look), std::move(caption)) {}

    void click() {
        // Unlike a label, a disabled button ignores clicks. The handler is tested as well, because
        // calling an empty std::function throws.
        if (visible() && enabled() && onClick) {
            onClick();
        }
    }

    std::function<void()> onClick;
};

}  // namespace velmo::form
