/*
 * Paints a form in layers: background, then label captions, then picture boxes, so a picture
 * covers a caption where they overlap. paintForm hands paintScene to paintBuffered, which supplies
 * the device context and the area, and calls onPainted once paintBuffered has returned. Elements
 * that don't touch the area are skipped.
 */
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
    for (const auto& view : elements_) {
        const form::Label* label = view->label();
        // Captions are tested against a rectangle grown by kOverhangMargin, so a label just
        // outside the area is still redrawn.
        if (label == nullptr || !label->visible() || label->caption().empty() ||
            !intersects(inflated(view->rect, kOverhangMargin), area)) {
            continue;
        }
        captions_.draw(dc, view->rect, label->look().alignment == form::Alignment::Centre,
                       toWide(label->caption()), view->font, colourRef(label->look().foreColour));
    }
    for (const auto& view : elements_) {
        if (view->element.kind() == form::ElementKind::PictureBox && view->element.visible() &&
            intersects(view->rect, area)) {
            paintPicture(dc, *view);
        }
    }
}

void Win32FormView::paintForm() {
    paintBuffered(hwnd_, POINT{0, 0}, [this](HDC dc, const RECT& area) { paintScene(dc, area); });
    if (onPainted) {
        onPainted();
    }
}

void Win32FormView::paintPicture(HDC dc, const ElementView& view) {
    // Filled before the image lookup: a box without an image still shows its colour, and
    // translucent pixels blend over it.
    FillRect(dc, &view.rect, view.brush != nullptr ? view.brush : backBrush_);
    const Picture* picture = images_.picture(view.element.look().image);
    if (picture == nullptr) {
        return;
    }
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, picture->bitmap);
    // A constant alpha of 255 leaves the per-pixel alpha unchanged.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, view.rect.left, view.rect.top, view.rect.right - view.rect.left,
               view.rect.bottom - view.rect.top, source, 0, 0, picture->width, picture->height,
               blend);
    // A bitmap can't be selected into two contexts, so the cached one must be released for the
    // next paint.
    SelectObject(source, old);
    DeleteDC(source);
}

}  // namespace velmo::win32
