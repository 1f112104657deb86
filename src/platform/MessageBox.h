#pragma once

#include "text/Text.h"

namespace velmo {

// A modal message box with an error icon, one OK button and the title "Velmo".
// Returns when the player has dismissed it.
class MessageBox {
  public:
    virtual ~MessageBox() = default;
    virtual void showError(const Text& message) = 0;
};

}  // namespace velmo
