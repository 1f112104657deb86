#pragma once

#include <functional>
#include <memory>

#include <QPointer>
#include <QWidget>

#include "form/Element.h"
#include "qt/AssetFolder.h"

namespace velmo::qt {

// Keeps one element model and the widget that shows it in step: every model
// write is applied to the widget, and the widget's events (a click, an
// edit) are forwarded to the model in one line. The widget belongs to its
// Qt parent; the binding only watches it.
//
// Text boxes become QLineEdit, command buttons QPushButton, picture boxes a
// QLabel showing the image; labels have no widget (the client area draws
// them, see LabelSurface). The accessible name of a widget is the element's
// caption (its text for a text box); the accessible description and the
// object name are the element's name.
class ElementBinding : public form::ElementObserver {
  public:
    // What the view does when a text box gets the keyboard focus.
    using FocusInHook = std::function<void()>;

    // Builds the widget for the element as a child of `parent` and binds it;
    // null for a label.
    static std::unique_ptr<ElementBinding> create(form::Element& element, QWidget* parent,
                                                  const AssetFolder& assets,
                                                  const FocusInHook& onTextFocusIn);

    ~ElementBinding() override;
    ElementBinding(const ElementBinding&) = delete;
    ElementBinding& operator=(const ElementBinding&) = delete;

    form::Element& element() const { return element_; }
    QWidget* widget() const { return widget_; }

    // Stops watching the model and forwarding the widget's events to it; the
    // widget stays as it is.
    void detach();

    void propertyChanged(form::Property property) override;

  protected:
    ElementBinding(form::Element& element, QWidget* widget);

    // Applies the whole model state once, after the widget is set up.
    void applyAll();
    virtual void applyCaption() {}
    virtual void applyText() {}
    // Lays the widget out at the model's position.
    virtual void applyGeometry();

    // The context of every forwarding connection; gone once detached.
    QObject* forwarding() const { return forwarding_.get(); }
    // A callback that does nothing once the binding is detached.
    std::function<void()> whileAttached(std::function<void()> forward) const;

  private:
    form::Element& element_;
    QPointer<QWidget> widget_;
    std::unique_ptr<QObject> forwarding_ = std::make_unique<QObject>();
    bool attached_ = true;
};

}  // namespace velmo::qt
