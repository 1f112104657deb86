#include "win32/Win32FormView.h"

#include <string>

#include "form/Label.h"
#include "win32/BufferedPaint.h"
#include "win32/ColourMapping.h"
#include "win32/ElementView.h"
#include "win32/ImageLibrary.h"
#include "win32/WideText.h"

namespace velmo::win32 {

void Win32FormView::paintScene(HDC dc, const RECT& area) {
    FillRect(dc, &area, backBrush_);
    SetBkMode(dc, TRANSPARENT);
    for (const auto& view : elements_) {
        const form::Label* label = view->label();
        if (label == nullptr || !label->visible() || label->caption().empty() ||
            !intersects(inflated(view->rect, kOverhangMargin), area)) {
            continue;
        }
        HGDIOBJ old = SelectObject(dc, view->font);
        SetTextColor(dc, colourRef(label->look().foreColour));
        const std::wstring caption = toWide(label->caption());
        RECT rect = view->rect;
        const UINT align = label->look().alignment == form::Alignment::Centre ? DT_CENTER : DT_LEFT;
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &rect,
                  align | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
        SelectObject(dc, old);
    }
}

void Win32FormView::paintForm() {
    paintBuffered(hwnd_, POINT{0, 0}, [this](HDC dc, const RECT& area) { paintScene(dc, area); });
}

void Win32FormView::paintLabel(ElementView& view) {
    // The scene in this window's part of the form, in form coordinates.
    paintBuffered(view.hwnd, POINT{view.rect.left, view.rect.top},
                  [this](HDC dc, const RECT& area) { paintScene(dc, area); });
}

void Win32FormView::paintPicture(ElementView& view) {
    paintBuffered(view.hwnd, POINT{0, 0}, [this, &view](HDC dc, const RECT& area) {
        FillRect(dc, &area, view.brush != nullptr ? view.brush : backBrush_);
        const Picture* picture = images_.picture(view.element.look().image);
        if (picture == nullptr) {
            return;
        }
        RECT client{};
        GetClientRect(view.hwnd, &client);
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, picture->bitmap);
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        AlphaBlend(dc, 0, 0, client.right, client.bottom, source, 0, 0, picture->width,
                   picture->height, blend);
        SelectObject(source, old);
        DeleteDC(source);
    });
}

}  // namespace velmo::win32
