/*
 * Turns a form colour into a Qt one: a fixed colour is copied channel by channel, a desktop colour
 * is looked up in the palette at each call, so nothing is cached here.
 */
#include "qt/ColourMapping.h"

#include <variant>

#include <QApplication>
#include <QPalette>

#include "form/ColourPolicy.h"

namespace velmo::qt {

QColor toQColor(form::Colour colour) {
    const form::DrawnColour drawn = form::drawnColour(colour);
    if (const auto* rgb = std::get_if<form::Colour>(&drawn)) {
        return QColor(rgb->red(), rgb->green(), rgb->blue());
    }
    switch (std::get<form::DesktopColour>(drawn)) {
        case form::DesktopColour::WindowFrame:
            return QApplication::palette().color(QPalette::Active, QPalette::Window);
        case form::DesktopColour::ButtonFace:
            return QApplication::palette().color(QPalette::Active, QPalette::Button);
    }
    // Reached only by a DesktopColour value without a case above.
    return QColor(0, 0, 0);
}

}  // namespace velmo::qt
