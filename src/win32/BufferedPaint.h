#pragma once

#include "win32/WindowsApi.h"

#include <functional>

namespace velmo::win32 {

// What a buffered paint draws: the part `area` of the picture, onto `dc`.
using PaintFunction = std::function<void(HDC dc, const RECT& area)>;

// Answers a window's WM_PAINT without flicker: `paint` draws the part of the
// window to be repainted into a buffer, which is then copied to the window.
// `origin` is where the window's client area begins in `paint`'s
// coordinates (a label draws in its form's coordinates); `area` is the part
// to draw in those coordinates.
void paintBuffered(HWND window, POINT origin, const PaintFunction& paint);

}  // namespace velmo::win32
