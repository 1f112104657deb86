#include "qt/ColourMapping.h"

#include <QApplication>
#include <QPalette>

namespace velmo::qt {

QColor toQColor(form::Colour colour) {
    if (!colour.isSystem()) {
        return QColor(colour.red(), colour.green(), colour.blue());
    }
    switch (colour.systemColour()) {
        // The play screen and the input box use these as their background, and
        // its white and coloured words are only readable on black. A dark desktop
        // theme makes the palette's text colours light, so they are drawn black
        // whatever the theme says.
        case form::SystemColour::WindowText:
        case form::SystemColour::MenuText:
            return QColor(0, 0, 0);
        case form::SystemColour::ActiveBorder:
            return QApplication::palette().color(QPalette::Active, QPalette::Window);
        case form::SystemColour::ButtonFace:
            return QApplication::palette().color(QPalette::Active, QPalette::Button);
    }
    return QColor(0, 0, 0);
}

}  // namespace velmo::qt
