#pragma once

#include "text/Text.h"

namespace velmo {

// Opens a document with the desktop's default program for its kind of file.
// The path is handed over as a value, never through a command line.
class Shell {
  public:
    virtual ~Shell() = default;
    // Returns false when nothing could be started; callers may ignore it.
    virtual bool openDocument(const Text& folder, const Text& fileName) = 0;
};

}  // namespace velmo
