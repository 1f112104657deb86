/*
 * Adds a stored caption to the common element and reports changes to it through the element's
 * observer; the caption given at construction is stored without a notification.
 */
#pragma once

#include "form/Element.h"

namespace velmo::form {

// An element that shows a caption: labels and buttons.
class CaptionedElement : public Element {
  public:
    CaptionedElement(std::string name, ElementKind kind, float left, float top, float width,
                     float height, Look look, Text caption)
        : Element(std::move(name), kind, left, top, width, height, std::move(look)),
          caption_(std::move(caption)) {}
    // The base constructor adds the element to the window before caption_ exists, so the window's
    // add must not read the caption.
    CaptionedElement(Window& window, std::string name, ElementKind kind, float left, float top,
                     float width, float height, Look look, Text caption)
        : Element(window, std::move(name), kind, left, top, width, height, std::move(look)),
          caption_(std::move(caption)) {}

    const Text& caption() const { return caption_; }
    void setCaption(TextView caption) {
        // Writing the same caption again notifies nobody. A new one is stored first, so an
        // observer that reads caption() sees it.
        if (caption_ != caption) {
            caption_ = Text(caption);
            notify(Property::Caption);
        }
    }

  private:
    Text caption_;
};

}  // namespace velmo::form
