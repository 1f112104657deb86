#pragma once

#include <functional>

#include "form/Element.h"

namespace velmo::form {

// A single-line text box. Every write that changes the text raises `onChange`
// before the write returns, whether the game or the player made it; a write
// of the same text raises nothing.
class TextBox : public Element {
  public:
    TextBox(std::string name, float left, float top, float width, float height, Look look = {})
        : Element(std::move(name), ElementKind::TextBox, left, top, width, height,
                  std::move(look)) {}
    TextBox(Window& window, std::string name, float left, float top, float width, float height,
            Look look = {})
        : Element(window, std::move(name), ElementKind::TextBox, left, top, width, height,
                  std::move(look)) {}

    const Text& text() const { return text_; }
    void setText(TextView text) {
        if (text_ == text) {
            return;
        }
        text_ = Text(text);
        notify(Property::Text);
        if (onChange) {
            onChange();
        }
    }

    std::function<void()> onChange;

  private:
    Text text_;
};

}  // namespace velmo::form
