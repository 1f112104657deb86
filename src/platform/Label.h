#pragma once

#include <functional>

#include "platform/Element.h"

namespace velmo {

// A text label. Clicks reach `onClick` only while the label is visible.
class Label : public Element {
  public:
    Label(std::string name, float left, float top, float width, float height, Look look = {},
          Text caption = {})
        : Element(std::move(name), ElementKind::Label, left, top, width, height, std::move(look)),
          caption_(std::move(caption)) {}

    const Text& caption() const { return caption_; }
    void setCaption(TextView caption) {
        if (caption_ != caption) {
            caption_ = Text(caption);
            notify(Property::Caption);
        }
    }

    // Raised by the view (or a test) when the player clicks the label.
    void click() {
        if (visible() && onClick) {
            onClick();
        }
    }

    std::function<void()> onClick;

  private:
    Text caption_;
};

}  // namespace velmo
