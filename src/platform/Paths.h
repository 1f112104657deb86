#pragma once

#include "text/Text.h"

namespace velmo {

class Paths {
  public:
    virtual ~Paths() = default;
    // The process's current working folder, without a trailing separator.
    virtual Text currentFolder() = 0;
    // The folder of the game's own files beside its executable, where the
    // manual lies: the executable's own folder in the build tree, the
    // installed data folder in an installation. No trailing separator.
    virtual Text executableFolder() = 0;
    // The separator the platform puts between a folder and a name.
    virtual char16_t separator() = 0;
};

}  // namespace velmo
