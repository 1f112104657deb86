/*
 * Maps an element's colour to what a view draws: RGB values pass through, and system colours
 * become black or a theme colour.
 */
#include "form/ColourPolicy.h"

namespace velmo::form {

DrawnColour drawnColour(Colour colour) {
    if (!colour.isSystem()) {
        return colour;
    }
    switch (colour.systemColour()) {
        case SystemColour::WindowText:
        case SystemColour::MenuText:
            return kBlack;
        case SystemColour::ActiveBorder:
            return DesktopColour::WindowFrame;
        case SystemColour::ButtonFace:
            return DesktopColour::ButtonFace;
    }
    // Reached only by a value outside the four enumerators.
    return kBlack;
}

}  // namespace velmo::form
