#pragma once

#include "win32/WindowsApi.h"

#include "form/Element.h"
#include "form/Label.h"
#include "text/Text.h"
#include "win32/CaptionCache.h"
#include "win32/Win32FormView.h"

namespace velmo::win32 {

// Room around a label for the parts of italic glyphs that lean out of it.
constexpr int kOverhangMargin = CaptionCache::kMargin;

inline bool intersects(const RECT& a, const RECT& b) {
    RECT common{};
    return IntersectRect(&common, &a, &b) != 0;
}

inline RECT inflated(RECT rect, int by) {
    InflateRect(&rect, by, by);
    return rect;
}

// One element of a form view: its window when it is a real control, and
// what it is drawn with.
struct Win32FormView::ElementView : form::ElementObserver {
    ElementView(Win32FormView& form, form::Element& element, int id)
        : form(form), element(element), id(id) {}
    ~ElementView() override {
        if (font != nullptr) {
            DeleteObject(font);
        }
        if (brush != nullptr) {
            DeleteObject(brush);
        }
    }
    ElementView(const ElementView&) = delete;
    ElementView& operator=(const ElementView&) = delete;

    void propertyChanged(form::Property property) override { form.elementChanged(*this, property); }

    const form::Label* label() const {
        return element.kind() == form::ElementKind::Label
                   ? static_cast<const form::Label*>(&element)
                   : nullptr;
    }
    // A real control with a window of its own; the form draws the others.
    bool windowed() const {
        return element.kind() == form::ElementKind::TextBox ||
               element.kind() == form::ElementKind::CommandButton;
    }

    Win32FormView& form;
    form::Element& element;
    int id;
    HWND hwnd = nullptr;  // a real control's window; null for what the form draws
    HFONT font = nullptr;
    HBRUSH brush = nullptr;  // its own background, when it has one
    RECT rect{};             // where it stands, client coordinates
    Text fittedCaption;      // the caption its font was last fitted to (keepInside)
    bool fitted = false;
    // The caption's size in the label's font, measured once per caption and
    // font (a falling word moves a hundred times a second).
    SIZE textSize{};
    Text measuredCaption;
    bool measured = false;
};

}  // namespace velmo::win32
