#pragma once

#include <string>

#include "form/Colour.h"
#include "form/Look.h"
#include "form/MenuItem.h"

namespace velmo::web {

// Design units on the page: the client area is laid out at 15 twips to the
// CSS pixel (96 dots per inch), so the 10980 x 9300 twips of the main window
// are 732 x 620 CSS pixels before the page scales them to the browser window.
constexpr double kTwipsPerPixel = 15.0;
double toCssPixels(float twips);
// A font's point size in CSS pixels at that scale.
double pointsToCssPixels(float points);

// The CSS colour of a design colour: "#rrggbb", or the page's custom
// property of a system colour ("var(--velmo-window-text)" and so on).
std::string cssColour(form::Colour colour);

// The CSS font-family list for a design font: the design's own family
// first (where a player has it), then Japanese system fonts of the same
// style on Windows, macOS and Linux.
std::string cssFontFamily(const Text& designFamily);

// The letter of a menu item's Ctrl shortcut in the browser: the design's,
// except where the browser keeps the key for itself and never hands it to a
// page (Ctrl+N opens a new browser window); 0 for none.
char browserShortcutLetter(const form::MenuItem& item);
// The shortcut as the menu shows it, "Ctrl+R"; empty for none.
std::string shortcutLabel(const form::MenuItem& item);

}  // namespace velmo::web
