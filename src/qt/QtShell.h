#pragma once

#include "platform/Shell.h"

namespace velmo::qt {

// Opens a document with the desktop's program for its kind of file
// (QDesktopServices: xdg-open on Linux). The path goes over as a URL,
// never through a command line.
class QtShell : public Shell {
  public:
    bool openDocument(const Text& folder, const Text& fileName) override;
};

}  // namespace velmo::qt
