#pragma once

#include <string>

#include "form/Look.h"

namespace velmo::form {

class Window;

enum class ElementKind { Label, TextBox, CommandButton, PictureBox };

enum class Property { Caption, Text, Left, Top, Visible, Enabled, Focus };

// Told of every property write that changes a value; the Qt view is one.
class ElementObserver {
  public:
    virtual ~ElementObserver() = default;
    virtual void propertyChanged(Property property) = 0;
};

// A screen element on a window: position and size in twips (single precision,
// kept exactly as written), visibility and enabled state. A read returns the
// last write.
//
// An element built with its window adds itself to the window's element list,
// after those built before it, so the list follows the owner's members in
// declaration order. The window must outlive the element. An element built
// without one belongs to no window (a single element under test).
class Element {
  public:
    Element(std::string name, ElementKind kind, float left, float top, float width, float height,
            Look look = {});
    Element(Window& window, std::string name, ElementKind kind, float left, float top, float width,
            float height, Look look = {});
    virtual ~Element() = default;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    const std::string& name() const { return name_; }
    ElementKind kind() const { return kind_; }
    const Look& look() const { return look_; }

    float left() const { return left_; }
    float top() const { return top_; }
    float width() const { return width_; }
    float height() const { return height_; }
    bool visible() const { return visible_; }
    bool enabled() const { return enabled_; }

    void setLeft(float twips);
    void setTop(float twips);
    void setVisible(bool visible);
    void setEnabled(bool enabled);
    // Asks the view to give this element the keyboard focus (a request, not a
    // property: nothing is stored).
    void setFocus() { notify(Property::Focus); }

    // One observer at a time; null detaches.
    void setObserver(ElementObserver* observer) { observer_ = observer; }

  protected:
    void notify(Property property);

  private:
    std::string name_;
    ElementKind kind_;
    Look look_;
    float left_;
    float top_;
    float width_;
    float height_;
    bool visible_ = true;
    bool enabled_ = true;
    ElementObserver* observer_ = nullptr;
};

}  // namespace velmo::form
