/*
 * Adds a caption and a click handler to Element; caption changes are announced through notify(),
 * and clicks are checked against the element's state before they reach the handler.
 */
#pragma once

#include <functional>

#include "platform/Element.h"

namespace velmo {

// A push button. Clicks reach `onClick` only while it is visible and enabled.
class CommandButton : public Element {
  public:
    CommandButton(std::string name, float left, float top, float width, float height,
                  Look look = {}, Text caption = {})
        : Element(std::move(name), ElementKind::CommandButton, left, top, width, height,
                  std::move(look)),
          caption_(std::move(caption)) {}

    const Text& caption() const { return caption_; }
    void setCaption(TextView caption) {
        // Setting the same caption again notifies nobody.
        if (caption_ != caption) {
            caption_ = Text(caption);
            notify(Property::Caption);
        }
    }

    void click() {
        // An empty onClick is skipped, since calling an empty std::function throws
        // std::bad_function_call.
        if (visible() && enabled() && onClick) {
            onClick();
        }
    }

    std::function<void()> onClick;

  private:
    Text caption_;
};

}  // namespace velmo
