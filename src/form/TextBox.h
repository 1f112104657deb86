#pragma once

#include <functional>

#include "form/Element.h"

namespace velmo::form {

// A single-line text box. Every write that changes the text raises `onChange`
// before the write returns, whether the game or the player made it; a write
// of the same text raises nothing. The game writes with `setText`; what the
// player enters reaches the box through `enterText`, which only a visible,
// enabled box takes.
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

    // Text the player entered through the view (typing, the input method, a
    // paste, an accessibility client). A disabled or hidden box refuses it and
    // keeps its text; returns whether the box took it.
    bool enterText(TextView text) {
        if (!enabled() || !visible()) {
            return false;
        }
        setText(text);
        return true;
    }

    std::function<void()> onChange;

  private:
    Text text_;
};

}  // namespace velmo::form
