/*
 * Holds the state of an element and tells its one observer about changes. Each setter compares,
 * stores and then notifies, so the observer reads the new value and a repeated write stays silent.
 */
#include "form/Element.h"

#include <utility>

#include "form/Window.h"

namespace velmo::form {

Element::Element(std::string name, ElementKind kind, float left, float top, float width,
                 float height, Look look)
    : name_(std::move(name)),
      kind_(kind),
      look_(std::move(look)),
      left_(left),
      top_(top),
      width_(width),
      height_(height) {}

Element::Element(Window& window, std::string name, ElementKind kind, float left, float top,
                 float width, float height, Look look)
    : Element(std::move(name), kind, left, top, width, height, std::move(look)) {
    // Runs after the delegated constructor has set the fields, but before any derived class's
    // members exist; the window may keep the reference but not use it as the derived type.
    window.add(*this);
}

void Element::setLeft(float twips) {
    if (left_ != twips) {
        left_ = twips;
        notify(Property::Left);
    }
}

void Element::setTop(float twips) {
    if (top_ != twips) {
        top_ = twips;
        notify(Property::Top);
    }
}

void Element::setVisible(bool visible) {
    if (visible_ != visible) {
        visible_ = visible;
        notify(Property::Visible);
    }
}

void Element::setEnabled(bool enabled) {
    if (enabled_ != enabled) {
        enabled_ = enabled;
        notify(Property::Enabled);
    }
}

void Element::notify(Property property) {
    if (observer_ != nullptr) {
        observer_->propertyChanged(property);
    }
}

}  // namespace velmo::form
