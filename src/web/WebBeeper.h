#pragma once

#include "platform/Beeper.h"

namespace velmo::web {

// The beep through Web Audio: a short tone, once the player's first gesture
// has let the page make sound (silent before).
class WebBeeper final : public Beeper {
  public:
    void beep() override;
};

}  // namespace velmo::web
