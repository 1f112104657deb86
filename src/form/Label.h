#pragma once

#include <functional>

#include "form/CaptionedElement.h"

namespace velmo::form {

// A text label. Clicks reach `onClick` only while the label is visible.
class Label : public CaptionedElement {
  public:
    Label(std::string name, float left, float top, float width, float height, Look look = {},
          Text caption = {})
        : CaptionedElement(std::move(name), ElementKind::Label, left, top, width, height,
                           std::move(look), std::move(caption)) {}
    Label(Window& window, std::string name, float left, float top, float width, float height,
          Look look = {}, Text caption = {})
        : CaptionedElement(window, std::move(name), ElementKind::Label, left, top, width, height,
                           std::move(look), std::move(caption)) {}

    // Raised by the view (or a test) when the player clicks the label.
    void click() {
        if (visible() && onClick) {
            onClick();
        }
    }

    std::function<void()> onClick;
};

}  // namespace velmo::form
