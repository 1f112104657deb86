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
        const int id = kFirstControlId + static_cast<int>(elements_.size());
        auto view = std::make_unique<ElementView>(*this, *element, id);
        const form::Look& look = element->look();
        const wchar_t* windowClass = kLabelClass;
        DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
        DWORD exStyle = 0;
        std::wstring text;
        switch (element->kind()) {
            case form::ElementKind::Label:
                text = toWide(static_cast<form::Label*>(element)->caption());
                break;
            case form::ElementKind::TextBox:
                windowClass = L"EDIT";
                style |= WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
                exStyle = WS_EX_CLIENTEDGE;
                text = toWide(static_cast<form::TextBox*>(element)->text());
                break;
            case form::ElementKind::CommandButton:
                windowClass = L"BUTTON";
                style |= WS_TABSTOP | BS_PUSHBUTTON;
                text = toWide(static_cast<form::CommandButton*>(element)->caption());
                break;
            case form::ElementKind::PictureBox:
                windowClass = kPictureClass;
                break;
        }
        if (look.backColour) {
            view->brush = CreateSolidBrush(colourRef(*look.backColour));
        }
        view->hwnd =
            CreateWindowExW(exStyle, windowClass, text.c_str(), style, 0, 0, 0, 0, hwnd_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        // Our own classes find their element through the user data; the
        // controls' notifications name theirs by id.
        SetWindowLongPtrW(view->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view.get()));
        EnableWindow(view->hwnd, element->enabled() ? TRUE : FALSE);
        elements_.push_back(std::move(view));
    }
    // The windowed elements cover every label, as windows cover windowless
    // labels.
    for (const auto& view : elements_) {
        if (view->windowed()) {
            SetWindowPos(view->hwnd, HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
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
        view->fitted = false;
        view->measured = false;
        if (view->windowed()) {
            SendMessageW(view->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(view->font), FALSE);
        }
        layout(*view);
        ShowWindow(view->hwnd, view->element.visible() ? SW_SHOWNA : SW_HIDE);
    }
}

RECT Win32FormView::elementRect(ElementView& view) {
    const form::Element& element = view.element;
    const double perTwip = pixelsPerTwip();
    const auto px = [perTwip](float twips) {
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
    SIZE size{0, metrics.tmHeight};
    if (!caption.empty()) {
        GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
        // Italic glyphs lean out past their advance: room for that.
        if (italic) {
            size.cx += metrics.tmAscent / 4;
        }
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    return size;
}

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
    form::Look look = label->look();
    look.pointSize = form::fittingPointSize(look.pointSize, room, [&](float points) {
        form::Look sized = look;
        sized.pointSize = points;
        HFONT font = fonts_.create(sized, scale_);
        const LONG width = captionSize(font, caption, look.italic).cx;
        DeleteObject(font);
        return static_cast<int>(width);
    });
    if (view.font != nullptr) {
        DeleteObject(view.font);
    }
    view.font = fonts_.create(look, scale_);
    view.measured = false;
}

void Win32FormView::layout(ElementView& view) {
    const RECT old = view.rect;
    fitInside(view);
    view.rect = elementRect(view);
    SetWindowPos(view.hwnd, nullptr, view.rect.left, view.rect.top,
                 view.rect.right - view.rect.left, view.rect.bottom - view.rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    if (view.label() != nullptr) {
        invalidateLabelsAround(old);
        invalidateLabelsAround(view.rect);
    } else {
        InvalidateRect(view.hwnd, nullptr, FALSE);
    }
}

void Win32FormView::invalidateLabelsAround(const RECT& area) {
    if (IsRectEmpty(&area) != 0) {
        return;
    }
    const RECT wide = inflated(area, kOverhangMargin);
    InvalidateRect(hwnd_, &wide, FALSE);
    for (const auto& other : elements_) {
        if (other->label() != nullptr && intersects(inflated(other->rect, kOverhangMargin), wide)) {
            InvalidateRect(other->hwnd, nullptr, FALSE);
        }
    }
}

void Win32FormView::elementChanged(ElementView& view, form::Property property) {
    if (view.hwnd == nullptr) {
        return;
    }
    switch (property) {
        case form::Property::Caption: {
            const form::Element& element = view.element;
            const std::wstring caption =
                toWide(element.kind() == form::ElementKind::CommandButton
                           ? static_cast<const form::CommandButton&>(element).caption()
                           : static_cast<const form::Label&>(element).caption());
            SetWindowTextW(view.hwnd, caption.c_str());
            layout(view);
            break;
        }
        case form::Property::Text: {
            const std::wstring text = toWide(static_cast<form::TextBox&>(view.element).text());
            const int length = GetWindowTextLengthW(view.hwnd);
            std::wstring shown(static_cast<std::size_t>(length) + 1, L'\0');
            shown.resize(static_cast<std::size_t>(
                GetWindowTextW(view.hwnd, shown.data(), static_cast<int>(shown.size()))));
            if (shown != text) {
                SetWindowTextW(view.hwnd, text.c_str());
            }
            break;
        }
        case form::Property::Left:
        case form::Property::Top:
            layout(view);
            break;
        case form::Property::Visible:
            ShowWindow(view.hwnd, view.element.visible() ? SW_SHOWNA : SW_HIDE);
            if (view.label() != nullptr) {
                invalidateLabelsAround(view.rect);
            }
            break;
        case form::Property::Enabled:
            EnableWindow(view.hwnd, view.element.enabled() ? TRUE : FALSE);
            break;
        case form::Property::Focus:
            SetFocus(view.hwnd);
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
        HBRUSH brush = view->brush != nullptr ? view->brush : backBrush_;
        LOGBRUSH fill{};
        GetObjectW(brush, sizeof fill, &fill);
        SetBkColor(dc, fill.lbColor);
        return reinterpret_cast<LRESULT>(brush);
    }
    return 0;
}

bool Win32FormView::onSetCursor(HWND child, LPARAM lParam) {
    if (LOWORD(lParam) != HTCLIENT) {
        return false;
    }
    for (const auto& view : elements_) {
        if (view->hwnd == child && !view->element.look().pointer.empty()) {
            SetCursor(images_.cursor(view->element.look().pointer));
            return true;
        }
    }
    return false;
}

LRESULT Win32FormView::handleChild(ElementView& view, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            if (view.label() != nullptr) {
                paintLabel(view);
            } else {
                paintPicture(view);
            }
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONDOWN:
            if (attached_ && view.element.kind() == form::ElementKind::Label) {
                static_cast<form::Label&>(view.element).click();
            }
            return 0;
        default:
            break;
    }
    return DefWindowProcW(view.hwnd, message, wParam, lParam);
}

LRESULT CALLBACK Win32FormView::childProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* view = reinterpret_cast<ElementView*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (view == nullptr || view->hwnd != hwnd) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return view->form.handleChild(*view, message, wParam, lParam);
}

}  // namespace velmo::win32
