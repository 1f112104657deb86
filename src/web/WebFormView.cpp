/*
 * Mirrors a window model on the page and carries the player's actions back to it. The constructor
 * opens the surface, registers elements and menu items under running indexes, and observes the
 * model through bindings. Most element changes only mark a binding dirty, and the next draw sends
 * the collected states in one batch; text, focus, menu enabling and window changes go out at once.
 * In the other direction, the page names an element or menu item by its index, which is checked
 * before the model is called.
 */
#include "web/WebFormView.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "form/CaptionedElement.h"
#include "form/ColourPolicy.h"
#include "form/CommandButton.h"
#include "form/Label.h"
#include "form/LabelLayout.h"
#include "form/TextBox.h"
#include "web/BrowserShortcuts.h"
#include "web/PageBridge.h"
#include "web/PageStyle.h"

namespace velmo::web {
namespace {

// Gathers what the page is told once, when the element is added. An empty back string means that
// the design sets no background colour, and width and height stay unrounded here, unlike those
// that a draw sends.
page::ElementLook lookOf(const form::Element& element) {
    const form::Look& look = element.look();
    page::ElementLook out;
    out.name = element.name();
    out.kind = static_cast<int>(element.kind());
    out.font = cssFontFamily(look.fontFamily);
    out.fontPx = pointsToCssPixels(look.pointSize);
    out.bold = look.bold;
    out.italic = look.italic;
    out.underline = look.underline;
    out.centred = look.alignment == form::Alignment::Centre;
    out.autoSize = look.autoSize;
    out.keepInside = look.keepInside;
    if (element.kind() == form::ElementKind::Label) {
        out.clickable = static_cast<bool>(static_cast<const form::Label&>(element).onClick);
    }
    out.fore = cssColour(look.foreColour);
    out.back = look.backColour ? cssColour(*look.backColour) : std::string();
    out.disabledFore = cssColour(form::kDisabledText);
    out.pointer = look.pointer;
    out.image = look.image;
    out.width = toCssPixels(element.width());
    out.height = toCssPixels(element.height());
    return out;
}

bool isCaptioned(const form::Element& element) {
    return element.kind() == form::ElementKind::Label ||
           element.kind() == form::ElementKind::CommandButton;
}

// Design twips as whole CSS pixels of the design scale, rounded.
int pixels(float twips) {
    // At 15 twips to the pixel, 100 twips are 6.67 pixels and come out as 7; a plain cast would
    // cut them to 6.
    return static_cast<int>(std::lround(toCssPixels(twips)));
}

constexpr int kKeyF1 = 112;
constexpr int kKeyF3 = 114;

}  // namespace

// The surface must be open before elements and menus are added under its handle. The window, its
// elements and its menu items must outlive the view, because the bindings keep references and
// detach from them on destruction.
WebFormView::WebFormView(form::Window& window, const std::string& container, bool dialog)
    : window_(window), menuKeys_(window.menus()) {
    page::openSurface(handle(), container, toUtf8(window.caption()),
                      toCssPixels(window.clientWidth()), toCssPixels(window.clientHeight()),
                      cssColour(window.backColour()), dialog);
    int index = 0;
    for (form::Element* element : window.elements()) {
        page::addElement(handle(), index, lookOf(*element));
        elements_.push_back(std::make_unique<ElementBinding>(*this, *element, index));
        if (element->kind() == form::ElementKind::TextBox) {
            // A text box's text is not part of the state that draw sends, so its initial text has
            // to go out here.
            page::setInputText(handle(), index,
                               toUtf8(static_cast<form::TextBox*>(element)->text()));
        }
        ++index;
    }
    addMenus(window.menus(), -1);
    window.setObserver(this);
    draw();
}

// Detaches from the window, the menu items and the elements before the surface closes, so that no
// model change is sent to a handle the page has dropped.
WebFormView::~WebFormView() {
    window_.setObserver(nullptr);
    menus_.clear();
    elements_.clear();
    page::closeSurface(handle());
}

// The handle stays valid only as long as this object lives at the same address, which is one
// reason why the view cannot be copied.
int WebFormView::handle() const {
    // WebAssembly's addresses are 32 bits: the page holds the view's address.
    return static_cast<int>(reinterpret_cast<std::intptr_t>(this));  // NOLINT
}

// Numbers the items depth first, each parent before its children, with -1 as the parent of a
// top-level menu. A menu with two entries followed by a second menu gets 0, then 1 and 2 under
// parent 0, then 3 under -1. The index must equal the item's place in menus_, since menuClick
// looks it up there.
void WebFormView::addMenus(const std::vector<form::MenuItem*>& items, int parent) {
    for (form::MenuItem* item : items) {
        const int index = static_cast<int>(menus_.size());
        page::addMenu(handle(), index, parent, item->name(), toUtf8(item->caption()),
                      shortcutLabel(*item), item->isSeparator(), item->enabled());
        menus_.push_back(std::make_unique<MenuBinding>(*this, *item, index));
        addMenus(item->children(), index);
    }
}

void WebFormView::draw() {
    updates_.clear();
    for (const auto& element : elements_) {
        element->draw(updates_);
    }
    page::updateElements(handle(), updates_);
}

// Gives null for an index outside the list, so callers must check before using the result.
WebFormView::ElementBinding* WebFormView::binding(int element) {
    if (element < 0 || element >= static_cast<int>(elements_.size())) {
        return nullptr;
    }
    return elements_[static_cast<std::size_t>(element)].get();
}

void WebFormView::click(int element) {
    ElementBinding* bound = binding(element);
    if (bound == nullptr) {
        return;
    }
    form::Element& target = bound->element();
    if (target.kind() == form::ElementKind::Label) {
        static_cast<form::Label&>(target).click();
    } else if (target.kind() == form::ElementKind::CommandButton) {
        static_cast<form::CommandButton&>(target).click();
    }
}

void WebFormView::enterText(int element, const std::string& utf8) {
    ElementBinding* bound = binding(element);
    if (bound == nullptr || bound->element().kind() != form::ElementKind::TextBox) {
        return;
    }
    auto& box = static_cast<form::TextBox&>(bound->element());
    const Text entered = fromUtf8(utf8);
    box.enterText(entered);
    // A refused entry, or one the game answered by writing the box, leaves
    // the page showing the model's text.
    if (box.text() != entered) {
        page::setInputText(handle(), element, toUtf8(box.text()));
    }
}

bool WebFormView::keyDown(int keyCode, int shift) {
    const auto code = static_cast<std::int16_t>(keyCode);
    const auto modifiers = static_cast<std::int16_t>(shift);
    // The menu keys decide on the translated code, but the window's handler gets the code as
    // pressed. That handler runs before a menu opens or a shortcut's item is clicked.
    const form::MenuKey key = menuKeys_.decide(designKeyCode(code, modifiers), modifiers);
    if (key.raisesKeyDown()) {
        window_.keyDown(code, modifiers);
    }
    switch (key.action) {
        case form::MenuKeyAction::OpenMenu:
            page::openMenu(handle(), static_cast<int>(key.menu));
            return true;
        case form::MenuKeyAction::RunShortcut:
            key.item->click();
            return true;
        case form::MenuKeyAction::AltAlone:
        // A disabled shortcut runs nothing, yet the browser must not act on the key instead.
        case form::MenuKeyAction::DisabledShortcut:
            return true;
        case form::MenuKeyAction::Pass:
            break;
    }
    // F1 to F3 are the game's: not the browser's help or search.
    return keyCode >= kKeyF1 && keyCode <= kKeyF3;
}

void WebFormView::menuClick(int item) {
    if (item >= 0 && item < static_cast<int>(menus_.size())) {
        menus_[static_cast<std::size_t>(item)]->item().click();
    }
}

void WebFormView::closed() {
    if (!closeRequested_) {
        // Set before the unload, so that a second report, even one arriving during it, does not
        // unload the window again.
        closeRequested_ = true;
        window_.unload();
    }
}

void WebFormView::windowChanged(form::WindowProperty property) {
    switch (property) {
        case form::WindowProperty::BackColour:
            page::setBackground(handle(), cssColour(window_.backColour()));
            break;
        case form::WindowProperty::Caption:
            page::setCaption(handle(), toUtf8(window_.caption()));
            break;
        case form::WindowProperty::Left:
        case form::WindowProperty::Top:
            break;  // a page has no window position of its own
    }
}

WebFormView::ElementBinding::ElementBinding(WebFormView& view, form::Element& element, int index)
    : view_(view), element_(element), index_(index) {
    element_.setObserver(this);
}

WebFormView::ElementBinding::~ElementBinding() {
    element_.setObserver(nullptr);
}

// Several writes between two draws collapse into one update, because they only set the flag. The
// cast for Text relies on only text boxes reporting that property.
void WebFormView::ElementBinding::propertyChanged(form::Property property) {
    switch (property) {
        case form::Property::Text:
            page::setInputText(view_.handle(), index_,
                               toUtf8(static_cast<form::TextBox&>(element_).text()));
            break;
        case form::Property::Focus:
            view_.draw();  // a hidden element cannot take the focus: show it first
            page::focusElement(view_.handle(), index_);
            break;
        default:
            dirty_ = true;
            break;
    }
}

void WebFormView::ElementBinding::draw(std::vector<page::ElementUpdate>& updates) {
    if (!dirty_) {
        return;
    }
    dirty_ = false;
    // The state is always complete, read from the element now, so the page gets the latest values
    // whichever property changed.
    page::ElementState state;
    state.left = pixels(element_.left());
    state.top = pixels(element_.top());
    state.width = pixels(element_.width());
    state.height = pixels(element_.height());
    state.fontPx = pointsToCssPixels(element_.look().pointSize);
    state.visible = element_.visible();
    state.enabled = element_.enabled();
    if (isCaptioned(element_)) {
        state.caption = toUtf8(static_cast<form::CaptionedElement&>(element_).caption());
    }
    if (element_.kind() == form::ElementKind::Label) {
        layOutLabel(state);
    }
    // The flag forces the first caption out even when it is empty and so equals the initial
    // sentCaption_.
    const bool captionChanged = !captionSent_ || state.caption != sentCaption_;
    if (captionChanged) {
        sentCaption_ = state.caption;
        captionSent_ = true;
    }
    updates.push_back({index_, std::move(state), captionChanged});
}

// Expects the state to hold the design rectangle and the caption already, and replaces the
// rectangle and font size with the laid-out ones.
void WebFormView::ElementBinding::layOutLabel(page::ElementState& state) {
    const form::Look& look = element_.look();
    const int clientWidth = pixels(view_.window().clientWidth());
    // Measuring asks the page, so a label that merely moves or changes visibility reuses its last
    // result. Zero points mean that nothing has been laid out yet, which an empty first caption
    // would not show by comparison alone.
    if (state.caption != laidOutCaption_ || laidOutPoints_ == 0) {
        const auto measure = [this, &state](float points) {
            return page::measureCaption(view_.handle(), index_, state.caption,
                                        pointsToCssPixels(points));
        };
        laidOutCaption_ = state.caption;
        laidOutPoints_ =
            look.keepInside
                ? form::fittingPointSize(look.pointSize, clientWidth,
                                         [&measure](float points) { return measure(points).width; })
                : look.pointSize;
        // The fitting hands back only a point size, so the caption is measured once more at the
        // size finally chosen.
        laidOutSize_ = measure(laidOutPoints_);
    }
    const form::PixelRect rect =
        form::labelRect(look, {state.left, state.top, state.width, state.height},
                        {laidOutSize_.width, laidOutSize_.height}, clientWidth);
    state.left = rect.left;
    state.top = rect.top;
    state.width = rect.width;
    state.height = rect.height;
    // Replaces the design size set by draw, which may differ for a label that is kept inside the
    // window.
    state.fontPx = pointsToCssPixels(laidOutPoints_);
}

WebFormView::MenuBinding::MenuBinding(WebFormView& view, form::MenuItem& item, int index)
    : view_(view), item_(item), index_(index) {
    item_.setObserver(this);
}

WebFormView::MenuBinding::~MenuBinding() {
    item_.setObserver(nullptr);
}

// Sent at once, without waiting for the next draw.
void WebFormView::MenuBinding::enabledChanged() {
    page::setMenuEnabled(view_.handle(), index_, item_.enabled());
}

}  // namespace velmo::web
