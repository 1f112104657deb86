#pragma once

#include <optional>
#include <string>

#include "form/Colour.h"
#include "text/Text.h"

namespace velmo::form {

enum class Alignment { Left, Centre };

// Design-time appearance of an element. The game never changes it after the
// element is built; views read it once to style their widget. Every member
// has a default, so a look is written with designated initialisers naming
// only what differs: `{.foreColour = kRed, .pointSize = 48.0F, .bold = true}`.
struct Look {
    Colour foreColour = Colour::system(SystemColour::WindowText);
    std::optional<Colour> backColour = std::nullopt;  // empty: transparent
    Text fontFamily = u"ＭＳ Ｐゴシック";
    float pointSize = 9.0F;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Alignment alignment = Alignment::Left;
    bool autoSize = false;  // the element resizes itself to its caption
    // A self-sizing caption stays wholly inside the window: where it would
    // cross the right edge it moves left, and where it is wider than the
    // window it is drawn at the largest size that fits.
    bool keepInside = false;
    std::string pointer = {};  // asset name of a custom mouse pointer; empty: default
    std::string image = {};    // asset name of the picture a picture box shows
};

}  // namespace velmo::form
