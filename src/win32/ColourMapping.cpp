#include "win32/ColourMapping.h"

namespace velmo::win32 {

COLORREF colourRef(form::Colour colour) {
    if (!colour.isSystem()) {
        return RGB(colour.red(), colour.green(), colour.blue());
    }
    switch (colour.systemColour()) {
        // The play screen and the input box use these as their background, and
        // its white and coloured words are only readable on black. A dark theme
        // may make them light, so they are drawn black whatever the theme says.
        case form::SystemColour::WindowText:
        case form::SystemColour::MenuText:
            return RGB(0, 0, 0);
        case form::SystemColour::ActiveBorder:
            return GetSysColor(COLOR_ACTIVEBORDER);
        case form::SystemColour::ButtonFace:
            return GetSysColor(COLOR_BTNFACE);
    }
    return RGB(0, 0, 0);
}

}  // namespace velmo::win32
