/*
 * Joins the model's elements to what stands on the screen: child windows for the text box and
 * button, plain rectangles for what the form draws. buildElements comes first and scaleElements
 * next, since placing a label measures its caption in the font made there. From then on a change
 * in the model arrives at elementChanged and ends in an updated control or an invalidated area. In
 * the other direction, control notifications and clicks are passed into the model. The stored
 * rectangles also serve hit testing and the accessibility answers.
 */
#include "win32/Win32FormView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "form/ColourPolicy.h"
#include "form/CommandButton.h"
#include "form/Label.h"
#include "form/LabelLayout.h"
#include "form/PictureBox.h"
#include "form/TextBox.h"
#include "win32/ColourMapping.h"
#include "win32/ElementView.h"
#include "win32/ImageLibrary.h"
#include "win32/InputMethodSwitch.h"
#include "win32/WideText.h"

namespace velmo::win32 {
namespace {

constexpr int kFirstControlId = 100;

}  // namespace

// Null stands both for an element the form draws itself and for one that is not in this view.
HWND Win32FormView::childFor(const form::Element& element) const {
    for (const auto& view : elements_) {
        if (&view->element == &element) {
            return view->hwnd;
        }
    }
    return nullptr;
}

void Win32FormView::buildElements() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    for (form::Element* element : window_.elements()) {
        // Drawn elements use up a number too: the third element has id 102 whatever the kinds of
        // the first two.
        const int id = kFirstControlId + static_cast<int>(elements_.size());
        auto view = std::make_unique<ElementView>(*this, *element, id);
        const form::Look& look = element->look();
        if (look.backColour) {
            view->brush = CreateSolidBrush(colourRef(*look.backColour));
        }
        // Labels and pictures are drawn by the form itself; the text box is a
        // real EDIT control (the input method works natively), the button a
        // real BUTTON.
        const wchar_t* windowClass = nullptr;
        DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP;
        DWORD exStyle = 0;
        std::wstring text;
        if (element->kind() == form::ElementKind::TextBox) {
            windowClass = L"EDIT";
            style |= ES_LEFT | ES_AUTOHSCROLL;
            exStyle = WS_EX_CLIENTEDGE;
            text = toWide(static_cast<form::TextBox*>(element)->text());
        } else if (element->kind() == form::ElementKind::CommandButton) {
            windowClass = L"BUTTON";
            style |= BS_PUSHBUTTON;
            text = toWide(static_cast<form::CommandButton*>(element)->caption());
        }
        if (windowClass != nullptr) {
            // The control starts hidden and without a size; scaleElements gives it its font and
            // place, then shows it if the element is visible.
            view->hwnd = CreateWindowExW(exStyle, windowClass, text.c_str(), style, 0, 0, 0, 0,
                                         hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                         instance, nullptr);
            EnableWindow(view->hwnd, element->enabled() ? TRUE : FALSE);
        }
        elements_.push_back(std::move(view));
    }
    // Observers are set in a second pass, when every view is in the list, so no change is reported
    // while it still grows. The list holds pointers, so a view's address, which the element keeps,
    // does not move with it.
    for (const auto& view : elements_) {
        view->element.setObserver(view.get());
    }
}

void Win32FormView::scaleElements() {
    for (const auto& view : elements_) {
        if (view->font != nullptr) {
            DeleteObject(view->font);
        }
        view->font = fonts_.create(view->element.look(), scale_);
        // Both results belong to the old font. Clearing them makes the layout below fit and
        // measure the caption again at the new scale.
        view->fitted = false;
        view->measured = false;
        if (view->windowed()) {
            SendMessageW(view->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(view->font), FALSE);
        }
        // Redraws even if the rectangle comes out the same, because the font has changed.
        layout(*view, true);
        if (view->hwnd != nullptr) {
            ShowWindow(view->hwnd, view->element.visible() ? SW_SHOWNA : SW_HIDE);
        }
    }
}

// Computes the rectangle from the model without storing it; layout does that. For a label it also
// refreshes the measured caption size, so the view's font must exist by then.
RECT Win32FormView::elementRect(ElementView& view) {
    const form::Element& element = view.element;
    const double perTwip = pixelsPerTwip();
    const auto px = [perTwip](float twips) {
        // At 1/15 pixel per twip, 1000 twips are 66.67 pixels and round to 67. Left and width are
        // rounded separately, so the right edge is the sum of two rounded values.
        return static_cast<int>(std::lround(static_cast<double>(twips) * perTwip));
    };
    int left = px(element.left());
    const int top = px(element.top());
    int width = px(element.width());
    int height = px(element.height());

    if (element.kind() == form::ElementKind::PictureBox) {
        // The box takes the size of its image, scaled as the form is.
        if (const Picture* picture = images_.picture(element.look().image)) {
            width = static_cast<int>(std::lround(picture->width * scale_));
            height = static_cast<int>(std::lround(picture->height * scale_));
        }
        return {left, top, left + width, top + height};
    }
    const form::Label* label = view.label();
    if (label == nullptr) {
        return {left, top, left + width, top + height};
    }
    // A new font clears the flag and a new caption fails the comparison; a mere move passes both
    // and measures nothing.
    if (!view.measured || view.measuredCaption != label->caption()) {
        view.textSize = captionSize(view.font, toWide(label->caption()), element.look().italic);
        view.measuredCaption = label->caption();
        view.measured = true;
    }
    const auto room = static_cast<int>(std::lround(window_.clientWidth() * perTwip));
    const form::PixelRect rect = form::labelRect(element.look(), {left, top, width, height},
                                                 {view.textSize.cx, view.textSize.cy}, room);
    return {rect.left, rect.top, rect.right(), rect.bottom()};
}

SIZE Win32FormView::captionSize(HFONT font, const std::wstring& caption, bool italic) {
    HDC dc = GetDC(hwnd_);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // An empty caption keeps the height of one line and has no width.
    SIZE size{0, metrics.tmHeight};
    if (!caption.empty()) {
        GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
        // Italic glyphs lean out past their advance: room for that.
        if (italic) {
            // An ascent of 16 pixels adds 4 to the width.
            size.cx += metrics.tmAscent / 4;
        }
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    return size;
}

// Picks a font size at which the caption fits the form's width, for labels that ask to be kept
// inside. The result holds until the caption or the scale changes, so moving the label does not
// repeat the search.
void Win32FormView::fitInside(ElementView& view) {
    const form::Label* label = view.label();
    if (label == nullptr || !label->look().keepInside ||
        (view.fitted && view.fittedCaption == label->caption())) {
        return;
    }
    view.fitted = true;
    view.fittedCaption = label->caption();
    const auto room = static_cast<int>(std::lround(window_.clientWidth() * pixelsPerTwip()));
    const std::wstring caption = toWide(label->caption());
    // The search starts from the look's own size, not from the last fitted one, so a short caption
    // after a long one can be large again.
    form::Look look = label->look();
    look.pointSize = form::fittingPointSize(look.pointSize, room, [&](float points) {
        form::Look sized = look;
        sized.pointSize = points;
        // Each size tried gets a font of its own, deleted once the caption is measured.
        HFONT font = fonts_.create(sized, scale_);
        const LONG width = captionSize(font, caption, look.italic).cx;
        DeleteObject(font);
        return static_cast<int>(width);
    });
    if (view.font != nullptr) {
        DeleteObject(view.font);
    }
    view.font = fonts_.create(look, scale_);
    // The size measured in the previous font no longer holds; elementRect, which layout calls
    // next, measures again.
    view.measured = false;
}

// Brings one element to its place after a change of position, caption or font. The font is fitted
// before the rectangle is computed, because a label's rectangle depends on its text size.
void Win32FormView::layout(ElementView& view, bool redraw) {
    const RECT old = view.rect;
    fitInside(view);
    view.rect = elementRect(view);
    // A control is moved and repainted as a window of its own, so the form's invalidation below is
    // not needed for it.
    if (view.hwnd != nullptr) {
        SetWindowPos(view.hwnd, nullptr, view.rect.left, view.rect.top,
                     view.rect.right - view.rect.left, view.rect.bottom - view.rect.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
        InvalidateRect(view.hwnd, nullptr, FALSE);
        return;
    }
    // A move of less than a pixel, or to where it stands, repaints nothing.
    if (view.element.visible() && (redraw || EqualRect(&old, &view.rect) == 0)) {
        // The old place must be painted over and the new one drawn; leaving out the first would
        // leave the label's earlier image behind.
        invalidateDrawn(old);
        invalidateDrawn(view.rect);
    }
}

void Win32FormView::invalidateDrawn(const RECT& area) {
    // An element not yet placed has an empty rectangle. Widened by the margin of 8 it would become
    // a square of 16 pixels around the form's corner and repaint that for nothing.
    if (IsRectEmpty(&area) != 0) {
        return;
    }
    // Italic glyphs lean out of their label's rectangle.
    const RECT wide = inflated(area, kOverhangMargin);
    InvalidateRect(hwnd_, &wide, FALSE);
}

Win32FormView::ElementView* Win32FormView::drawnElementAt(POINT point) const {
    // Pictures stand above every label, and a later element above an
    // earlier one.
    for (const bool pictures : {true, false}) {
        // Runs from the last element to the first, so that the uppermost of several overlapping
        // ones is found.
        for (auto view = elements_.rbegin(); view != elements_.rend(); ++view) {
            const ElementView& drawn = **view;
            const bool picture = drawn.element.kind() == form::ElementKind::PictureBox;
            // Elements with a window are left out; onSetCursor finds those by their handle.
            if (drawn.hwnd == nullptr && picture == pictures && drawn.element.visible() &&
                PtInRect(&drawn.rect, point) != 0) {
                return view->get();
            }
        }
    }
    return nullptr;
}

int Win32FormView::accessibleCount() const {
    return static_cast<int>(elements_.size());
}

AccessibleElement Win32FormView::accessibleElement(int index) const {
    // The index counts from 0 in the order of the elements; one outside the list throws
    // std::out_of_range.
    const ElementView& view = *elements_.at(static_cast<std::size_t>(index));
    AccessibleElement answer;
    if (const form::Label* label = view.label()) {
        answer.name = toWide(label->caption());
    }
    answer.picture = view.element.kind() == form::ElementKind::PictureBox;
    answer.visible = view.element.visible() && hwnd_ != nullptr && IsWindowVisible(hwnd_) != 0;
    answer.enabled = view.element.enabled();
    answer.window = view.hwnd;
    answer.screen = view.rect;
    if (hwnd_ != nullptr) {
        // Converts the rectangle's two corners from client to screen coordinates. Before the form
        // has a window they stay as they are.
        MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&answer.screen), 2);
    }
    return answer;
}

void Win32FormView::elementChanged(ElementView& view, form::Property property) {
    // Without a window there is nothing to update: buildElements and scaleElements read the
    // model's current values themselves.
    if (hwnd_ == nullptr) {
        return;
    }
    switch (property) {
        case form::Property::Caption: {
            const form::Element& element = view.element;
            const std::wstring caption =
                toWide(element.kind() == form::ElementKind::CommandButton
                           ? static_cast<const form::CommandButton&>(element).caption()
                           : static_cast<const form::Label&>(element).caption());
            if (view.hwnd != nullptr) {
                SetWindowTextW(view.hwnd, caption.c_str());
            }
            // A different text can fill the same rectangle, so the redraw is forced.
            layout(view, true);
            break;
        }
        case form::Property::Text: {
            const std::wstring text = toWide(static_cast<form::TextBox&>(view.element).text());
            const int length = GetWindowTextLengthW(view.hwnd);
            // One place more than the length, for the terminator GetWindowTextW writes; the resize
            // then cuts the string to the characters copied.
            std::wstring shown(static_cast<std::size_t>(length) + 1, L'\0');
            shown.resize(static_cast<std::size_t>(
                GetWindowTextW(view.hwnd, shown.data(), static_cast<int>(shown.size()))));
            // When the player types, the model's change comes back here with the text the control
            // already shows. Setting it again would throw the caret to the start and raise another
            // EN_CHANGE.
            if (shown != text) {
                SetWindowTextW(view.hwnd, text.c_str());
            }
            break;
        }
        case form::Property::Left:
        case form::Property::Top:
            layout(view, false);
            break;
        case form::Property::Visible:
            if (view.hwnd != nullptr) {
                ShowWindow(view.hwnd, view.element.visible() ? SW_SHOWNA : SW_HIDE);
            } else {
                // layout skips invisible elements, so one just hidden would stay on the screen.
                // The rectangle is up to date even after moves made while hidden, as layout stores
                // it in either case.
                invalidateDrawn(view.rect);
            }
            break;
        case form::Property::Enabled:
            if (view.hwnd != nullptr) {
                EnableWindow(view.hwnd, view.element.enabled() ? TRUE : FALSE);
            }
            break;
        case form::Property::Focus:
            if (view.hwnd != nullptr) {
                SetFocus(view.hwnd);
            }
            break;
    }
}

void Win32FormView::onControlCommand(ElementView& view, UINT code) {
    switch (view.element.kind()) {
        case form::ElementKind::TextBox:
            if (code == EN_CHANGE) {
                // The model raises its Change event; its own writes come
                // back here, where an unchanged text changes nothing.
                const int length = GetWindowTextLengthW(view.hwnd);
                std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
                text.resize(static_cast<std::size_t>(
                    GetWindowTextW(view.hwnd, text.data(), static_cast<int>(text.size()))));
                // What the player entered; a disabled or hidden box
                // refuses it and the control gets the box's text back.
                auto& box = static_cast<form::TextBox&>(view.element);
                // The model decides: the text goes in through enterText, and only a refusal writes
                // to the control.
                if (!box.enterText(fromWide(text))) {
                    const std::wstring kept = toWide(box.text());
                    SetWindowTextW(view.hwnd, kept.c_str());
                }
            } else if (code == EN_SETFOCUS) {
                switchInputMethodOn(view.hwnd);
            }
            break;
        case form::ElementKind::CommandButton:
            if (code == BN_CLICKED) {
                static_cast<form::CommandButton&>(view.element).click();
            }
            break;
        default:
            break;
    }
}

LRESULT Win32FormView::onControlColour(HDC dc, HWND control) {
    for (const auto& view : elements_) {
        if (view->hwnd != control) {
            continue;
        }
        const form::Look& look = view->element.look();
        const bool enabled = view->element.enabled();
        // A disabled box keeps its background and greys its text only.
        SetTextColor(dc, colourRef(enabled ? look.foreColour : form::kDisabledText));
        // An element without a background of its own shows the form's. The brush stays the view's
        // or the form's; the caller must not delete it.
        HBRUSH brush = view->brush != nullptr ? view->brush : backBrush_;
        LOGBRUSH fill{};
        GetObjectW(brush, sizeof fill, &fill);
        // The brush fills the control, while this colour lies behind its characters. Reading it
        // from the brush keeps the two the same.
        SetBkColor(dc, fill.lbColor);
        return reinterpret_cast<LRESULT>(brush);
    }
    // Zero tells the caller that the control is not one of this form's elements.
    return 0;
}

bool Win32FormView::onSetCursor(HWND child, LPARAM lParam) {
    // Borders and the title bar keep the system's pointers.
    if (LOWORD(lParam) != HTCLIENT) {
        return false;
    }
    const ElementView* under = nullptr;
    // Over the form itself the element is found by position, and the pointer's screen coordinates
    // are converted first. Over a child window the handle names the element.
    if (child == hwnd_) {
        POINT point{};
        GetCursorPos(&point);
        ScreenToClient(hwnd_, &point);
        under = drawnElementAt(point);
    } else {
        for (const auto& view : elements_) {
            if (view->hwnd == child) {
                under = view.get();
            }
        }
    }
    // False leaves the choice of pointer to the caller, for bare form and for elements that name
    // none.
    if (under == nullptr || under->element.look().pointer.empty()) {
        return false;
    }
    SetCursor(images_.cursor(under->element.look().pointer));
    return true;
}

void Win32FormView::onClick(POINT point) {
    ElementView* under = drawnElementAt(point);
    // Only the uppermost element counts: a picture lying over a label takes the click, and the
    // label beneath does not get it.
    if (attached_ && under != nullptr && under->element.kind() == form::ElementKind::Label) {
        static_cast<form::Label&>(under->element).click();
    }
}

}  // namespace velmo::win32
