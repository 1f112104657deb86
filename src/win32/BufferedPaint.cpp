/*
 * Paints in one pass between BeginPaint and EndPaint: the update rectangle is drawn into a memory
 * bitmap of its size and copied over. An empty rectangle skips the drawing but still ends the
 * paint.
 */
#include "win32/BufferedPaint.h"

#include <algorithm>

namespace velmo::win32 {

void paintBuffered(HWND window, POINT origin, const PaintFunction& paint) {
    PAINTSTRUCT paintStruct{};
    HDC target = BeginPaint(window, &paintStruct);
    const RECT& update = paintStruct.rcPaint;
    if (IsRectEmpty(&update) == 0) {
        const int width = std::max<LONG>(1, update.right - update.left);
        const int height = std::max<LONG>(1, update.bottom - update.top);
        HDC buffer = CreateCompatibleDC(target);
        HBITMAP bitmap = CreateCompatibleBitmap(target, width, height);
        HGDIOBJ old = SelectObject(buffer, bitmap);
        // With origin (10, 20) and an update starting at (5, 7), the picture's point (15, 27)
        // lands on the buffer's pixel (0, 0).
        SetViewportOrgEx(buffer, -update.left - origin.x, -update.top - origin.y, nullptr);
        RECT area = update;
        OffsetRect(&area, origin.x, origin.y);
        paint(buffer, area);
        // BitBlt reads its source position through this origin too, so it goes back to zero first.
        SetViewportOrgEx(buffer, 0, 0, nullptr);
        BitBlt(target, update.left, update.top, width, height, buffer, 0, 0, SRCCOPY);
        SelectObject(buffer, old);
        DeleteObject(bitmap);
        DeleteDC(buffer);
    }
    EndPaint(window, &paintStruct);
}

}  // namespace velmo::win32
