#pragma once

#include <cstdint>
#include <variant>

#include "form/Colour.h"

namespace velmo::form {

// The colours of the desktop's theme that a view looks up for itself.
enum class DesktopColour : std::uint8_t {
    WindowFrame,  // the frame of an active window (Qt: the palette's Window)
    ButtonFace,   // the face of a push button
};

// What a colour draws as: an RGB value, or a colour of the desktop's theme.
using DrawnColour = std::variant<Colour, DesktopColour>;

// Which colour an element's colour is drawn in, the same in every edition:
// - an RGB value as it is;
// - WindowText and MenuText always black: the play screen and the input box
//   use them as their background, and the game's white and coloured words
//   are only readable on black, whatever a dark theme makes of them;
// - ActiveBorder as the desktop's window frame colour, ButtonFace as its
//   button face.
// The Colour alternative of the answer is always an RGB value.
DrawnColour drawnColour(Colour colour);

// The text of a disabled text box: grey, on the box's own background,
// which does not change.
inline constexpr Colour kDisabledText = Colour::rgb(128, 128, 128);

}  // namespace velmo::form
