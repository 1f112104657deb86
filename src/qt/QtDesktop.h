#pragma once

#include "platform/Desktop.h"

namespace velmo::qt {

// The available area (without panels) of every screen, in screen twips.
class QtDesktop : public Desktop {
  public:
    std::vector<ScreenRect> screens() override;
};

}  // namespace velmo::qt
