#pragma once

#include <string>

#include "form/Colour.h"
#include "form/Look.h"

namespace velmo::web {

// Design units on the page: the client area is laid out at 15 twips to the
// CSS pixel (96 dots per inch), so the 10980 x 9300 twips of the main window
// are 732 x 620 CSS pixels before the page scales them to the browser window.
constexpr double kTwipsPerPixel = 15.0;
double toCssPixels(float twips);
// A font's point size in CSS pixels at that scale.
double pointsToCssPixels(float points);

// The CSS colour a design colour is drawn in, by the shared colour policy:
// "#rrggbb", or the page's custom property of a desktop colour
// ("var(--velmo-window-frame)", "var(--velmo-button-face)").
std::string cssColour(form::Colour colour);

// The CSS font-family list for a design font: the design's own family
// first (where a player has it), then Japanese system fonts of the same
// style on Windows, macOS and Linux.
std::string cssFontFamily(const Text& designFamily);

}  // namespace velmo::web
