/*
 * Converts a colour to Qt's type, reading the palette afresh at each call, so a QColor kept by the
 * caller does not follow a later palette change.
 */
#include "platform/qt/ColourMapping.h"

#include <QApplication>
#include <QPalette>

namespace velmo::qt {

QColor toQColor(Colour colour) {
    if (!colour.isSystem()) {
        return QColor(colour.red(), colour.green(), colour.blue());
    }
    switch (colour.systemColour()) {
        case SystemColour::WindowText:
            return QApplication::palette().color(QPalette::Active, QPalette::WindowText);
        case SystemColour::MenuText:
            // Menus can have a palette of their own, so the one for QMenu is asked.
            return QApplication::palette("QMenu").color(QPalette::Active, QPalette::WindowText);
        case SystemColour::ActiveBorder:
            return QApplication::palette().color(QPalette::Active, QPalette::Window);
        case SystemColour::ButtonFace:
            return QApplication::palette().color(QPalette::Active, QPalette::Button);
    }
    // A value that matches no case above is drawn as window text.
    return QApplication::palette().color(QPalette::Active, QPalette::WindowText);
}

}  // namespace velmo::qt
