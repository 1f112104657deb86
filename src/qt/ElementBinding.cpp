/*
 * Builds the widget for a form element and carries changes both ways. The factory picks a binding
 * by kind; its constructor creates the widget, styles it, connects its signals and applies the
 * whole model state, and then the binding becomes the element's observer. Model changes arrive
 * through propertyChanged, and widget events reach the model through connections tied to one
 * context object. Destroying that object on detach cuts them, so a widget that outlives its
 * binding no longer calls into it. The element must outlive an attached binding.
 */
#include "qt/ElementBinding.h"

#include <algorithm>

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include "form/ColourPolicy.h"
#include "form/CommandButton.h"
#include "form/PictureBox.h"
#include "form/TextBox.h"
#include "qt/ColourMapping.h"
#include "qt/FontMapping.h"
#include "qt/QtText.h"
#include "qt/Twips.h"

namespace velmo::qt {
namespace {

// A line edit that reports gaining the keyboard focus.
class InputLineEdit : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;
    std::function<void()> onFocusIn;

  protected:
    void focusInEvent(QFocusEvent* event) override {
        // QLineEdit finishes its own focus handling first, so the hook acts on a box that already
        // has its focus state.
        QLineEdit::focusInEvent(event);
        if (onFocusIn) {
            onFocusIn();
        }
    }
};

// Colours, font and pointer common to every kind of widget.
void styleWidget(QWidget& widget, const form::Look& look, const AssetFolder& assets,
                 QPalette::ColorRole foreRole, QPalette::ColorRole backRole) {
    QPalette palette = widget.palette();
    palette.setColor(foreRole, toQColor(look.foreColour));
    if (look.backColour) {
        palette.setColor(backRole, toQColor(*look.backColour));
        // A label does not fill its background by itself, so the Window role needs the fill; edits
        // and buttons paint Base and Button on their own.
        widget.setAutoFillBackground(backRole == QPalette::Window);
    }
    widget.setPalette(palette);
    widget.setFont(designFont(look));
    if (!look.pointer.empty()) {
        widget.setCursor(assets.cursor(look.pointer));
    }
}

class TextBoxBinding : public ElementBinding {
  public:
    TextBoxBinding(form::TextBox& textBox, QWidget* parent, const AssetFolder& assets,
                   const FocusInHook& onFocusIn)
        : ElementBinding(textBox, new InputLineEdit(parent)), textBox_(textBox) {
        auto* widget = static_cast<InputLineEdit*>(this->widget());
        styleWidget(*widget, textBox.look(), assets, QPalette::Text, QPalette::Base);
        // A disabled box keeps its background and greys its text only.
        QPalette palette = widget->palette();
        // Setting a role without a group covers the disabled group too, so this has to follow
        // styleWidget to last.
        palette.setColor(QPalette::Disabled, QPalette::Text, toQColor(form::kDisabledText));
        widget->setPalette(palette);
        // The hook is a plain function and no Qt connection, so destroying the context object
        // would not cut it; whileAttached adds that check.
        widget->onFocusIn = whileAttached(onFocusIn);
        // The model raises its Change event; its own writes come back through
        // propertyChanged, where an unchanged text is not written again. A
        // box that refuses the player's text (disabled or hidden: an
        // accessibility client can still write into the widget) gets its own
        // text back.
        QObject::connect(widget, &QLineEdit::textChanged, forwarding(),
                         [this](const QString& text) { playerEdited(text); });
        applyAll();
    }

  protected:
    void applyText() override {
        auto* widget = static_cast<QLineEdit*>(this->widget());
        const QString text = toQString(textBox_.text());
        if (widget->text() != text) {
            widget->setText(text);
        }
        widget->setAccessibleName(text);
    }

  private:
    void playerEdited(const QString& text) {
        // A refusal settles after one extra pass: with 5 in the model and 57 written into a
        // disabled box, applyText sets 5, which raises textChanged and leads back here, and
        // applyText then finds equal texts and writes nothing.
        if (!textBox_.enterText(fromQString(text))) {
            applyText();
        }
    }

    form::TextBox& textBox_;
};

class ButtonBinding : public ElementBinding {
  public:
    ButtonBinding(form::CommandButton& button, QWidget* parent, const AssetFolder& assets)
        : ElementBinding(button, new QPushButton(parent)), button_(button) {
        auto* widget = static_cast<QPushButton*>(this->widget());
        styleWidget(*widget, button.look(), assets, QPalette::ButtonText, QPalette::Button);
        QObject::connect(widget, &QPushButton::clicked, forwarding(),
                         [&button] { button.click(); });
        applyAll();
    }

  protected:
    void applyCaption() override {
        auto* widget = static_cast<QPushButton*>(this->widget());
        const QString caption = toQString(button_.caption());
        widget->setText(caption);
        widget->setAccessibleName(caption);
    }

  private:
    form::CommandButton& button_;
};

class PictureBinding : public ElementBinding {
  public:
    PictureBinding(form::PictureBox& picture, QWidget* parent, const AssetFolder& assets)
        : ElementBinding(picture, new QLabel(parent)), image_(assets.pixmap(picture.look().image)) {
        auto* widget = static_cast<QLabel*>(this->widget());
        widget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        styleWidget(*widget, picture.look(), assets, QPalette::WindowText, QPalette::Window);
        if (!image_.isNull()) {
            widget->setPixmap(image_);
        }
        widget->setAccessibleName(QString::fromStdString(picture.name()));
        // The image is loaded before this body runs, because applyAll calls applyGeometry, which
        // reads it.
        applyAll();
    }

  protected:
    // The box takes the size of its image; without one, its design size.
    void applyGeometry() override {
        if (image_.isNull()) {
            ElementBinding::applyGeometry();
            return;
        }
        // Only the position is converted from the model's units; the image's width and height are
        // already pixels.
        widget()->setGeometry(toPixels(element().left()), toPixels(element().top()), image_.width(),
                              image_.height());
    }

  private:
    QPixmap image_;
};

}  // namespace

std::unique_ptr<ElementBinding> ElementBinding::create(form::Element& element, QWidget* parent,
                                                       const AssetFolder& assets,
                                                       const FocusInHook& onTextFocusIn) {
    // The casts rely on kind() matching the element's real class; nothing checks it at run time.
    switch (element.kind()) {
        case form::ElementKind::Label:
            return nullptr;  // drawn by the client area (LabelSurface)
        case form::ElementKind::TextBox:
            return std::make_unique<TextBoxBinding>(static_cast<form::TextBox&>(element), parent,
                                                    assets, onTextFocusIn);
        case form::ElementKind::CommandButton:
            return std::make_unique<ButtonBinding>(static_cast<form::CommandButton&>(element),
                                                   parent, assets);
        case form::ElementKind::PictureBox:
            return std::make_unique<PictureBinding>(static_cast<form::PictureBox&>(element), parent,
                                                    assets);
    }
    return nullptr;
}

ElementBinding::ElementBinding(form::Element& element, QWidget* widget)
    : element_(element), widget_(widget) {
    widget->setObjectName(QString::fromStdString(element.name()));
    widget->setAccessibleDescription(QString::fromStdString(element.name()));
}

ElementBinding::~ElementBinding() {
    detach();
}

void ElementBinding::detach() {
    // The flag makes a second call, such as the destructor's after an explicit detach, leave the
    // element untouched, so the element may be gone by then.
    if (attached_) {
        element_.setObserver(nullptr);
        forwarding_.reset();
        attached_ = false;
    }
}

std::function<void()> ElementBinding::whileAttached(std::function<void()> forward) const {
    // The callback holds a weak pointer to the context object and not to the binding, so it can be
    // called after the binding is destroyed and then does nothing.
    return [live = QPointer<QObject>(forwarding_.get()), forward = std::move(forward)] {
        if (live != nullptr && forward) {
            forward();
        }
    };
}

// Derived constructors call this at their end; from the base constructor the virtual calls would
// not reach the overrides.
void ElementBinding::applyAll() {
    applyCaption();
    applyText();
    applyGeometry();
    widget_->setEnabled(element_.enabled());
    widget_->setVisible(element_.visible());
    // Registered last, so that nothing the steps above cause in the model returns through
    // propertyChanged.
    element_.setObserver(this);
}

void ElementBinding::applyGeometry() {
    widget_->setGeometry(toPixels(element_.left()), toPixels(element_.top()),
                         toPixels(element_.width()), toPixels(element_.height()));
}

void ElementBinding::propertyChanged(form::Property property) {
    // The Qt parent may have deleted the widget while the model is still being written.
    if (widget_ == nullptr) {
        return;
    }
    switch (property) {
        case form::Property::Caption:
            applyCaption();
            break;
        case form::Property::Text:
            applyText();
            break;
        case form::Property::Left:
        case form::Property::Top:
            applyGeometry();
            break;
        case form::Property::Visible:
            widget_->setVisible(element_.visible());
            break;
        case form::Property::Enabled:
            widget_->setEnabled(element_.enabled());
            break;
        // Focus is a request and not a lasting state, so applyAll has nothing to match it.
        case form::Property::Focus:
            widget_->setFocus(Qt::OtherFocusReason);
            break;
    }
}

}  // namespace velmo::qt
