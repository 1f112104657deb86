#pragma once

#include "text/Text.h"

namespace velmo {

class Paths {
  public:
    virtual ~Paths() = default;
    // The process's current working folder, without a trailing separator.
    virtual Text currentFolder() = 0;
    // The folder that holds the game's executable.
    virtual Text executableFolder() = 0;
    // The separator the platform puts between a folder and a name.
    virtual char16_t separator() = 0;
};

}  // namespace velmo
