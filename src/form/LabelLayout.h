#pragma once

#include <functional>

#include "form/Look.h"

namespace velmo::form {

// A size in a view's pixels: logical pixels in the Qt and browser editions,
// device pixels in the Windows one. The rules below only compare and add
// them, so every edition passes its own.
struct PixelSize {
    int width = 0;
    int height = 0;

    friend constexpr bool operator==(PixelSize, PixelSize) = default;
};

// A rectangle in the same pixels, from the client area's top-left corner.
struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    constexpr int right() const { return left + width; }  // one past the last column
    constexpr int bottom() const { return top + height; }
    friend constexpr bool operator==(PixelRect, PixelRect) = default;
};

// Where a label stands and how large it is, from its design rectangle (its
// Left, Top, Width and Height converted to pixels and rounded), the size of
// its caption as the view draws it (in the font the view chose, see
// fittingPointSize; a view that lets slanted glyphs lean out of their
// advance counts that overhang in the width), and the client area's width.
//
// - A self-sizing label (Look::autoSize) keeps its Left and Top and takes
//   the caption's size. Kept inside the client area as well
//   (Look::keepInside), it moves left just enough to end at the right edge,
//   and never stands left of the left edge: a caption wider than the area
//   starts at 0 (the view draws such a caption smaller, so that it fits).
// - A fixed label keeps its design rectangle, grown where the caption is
//   larger than it: to the right when left aligned, to both sides when
//   centred (the odd pixel to the right), and downwards; so its text is never
//   cut off, and a centred caption stays centred where the design put it.
PixelRect labelRect(const Look& look, PixelRect design, PixelSize caption, int clientWidth);

// Whether a label stands wholly outside the client area whatever its
// caption's size, as labelRect places it: it starts at or below the bottom
// edge, or at or beyond the right edge without a rule that could bring it
// back (a self-sizing label kept inside moves left to the edge, and a fixed
// centred one grows to both sides). A view need not lay such a label out,
// nor load its font, until it moves.
bool labelBeyondClient(const Look& look, PixelRect design, PixelSize client);

// The point size at which a caption kept inside the client area is drawn:
// `designPoints` where the caption fits in `room` pixels of width, else the
// largest size on the quarter-point grid below it at which it fits. The
// search starts where the design width scaled to the room falls, so widths
// that grow in proportion to the size take three measurements in all; any
// others no more than a binary search's few more (about eight from a
// 48-point design).
// `widthAt` is the view's measure: the caption's width in pixels at a point
// size, in the label's face, weight and slant; widths must not shrink as the
// size grows. The answer is never below a quarter point, even when nothing
// fits (a room of 0 or less).
float fittingPointSize(float designPoints, int room, const std::function<int(float)>& widthAt);

}  // namespace velmo::form
