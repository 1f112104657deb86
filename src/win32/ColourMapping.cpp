/*
 * Turns a model's colour into one for GDI, asking the system for desktop colours at each call, so
 * that a later call sees a changed scheme.
 */
#include "win32/ColourMapping.h"

#include <variant>

#include "form/ColourPolicy.h"

namespace velmo::win32 {
namespace {

COLORREF rgbOf(form::Colour colour) {
    return RGB(colour.red(), colour.green(), colour.blue());
}

}  // namespace

COLORREF colourRef(form::Colour colour) {
    const form::DrawnColour drawn = form::drawnColour(colour);
    if (const auto* rgb = std::get_if<form::Colour>(&drawn)) {
        return rgbOf(*rgb);
    }
    switch (std::get<form::DesktopColour>(drawn)) {
        case form::DesktopColour::WindowFrame:
            return GetSysColor(COLOR_ACTIVEBORDER);
        case form::DesktopColour::ButtonFace:
            return GetSysColor(COLOR_BTNFACE);
    }
    // Reached only by a desktop colour that has no case above.
    return rgbOf(form::kBlack);
}

}  // namespace velmo::win32
