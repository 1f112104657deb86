#pragma once

#include <functional>

#include "text/Text.h"

namespace velmo {

// Opens a document with the desktop's default program for its kind of file.
// The path is handed over as a value, never through a command line.
class Shell {
  public:
    virtual ~Shell() = default;
    // What a caller does when it learns, later, that no program could show
    // the document after all.
    using OpenFailed = std::function<void()>;

    // Returns false when nothing could be started; callers may ignore it.
    virtual bool openDocument(const Text& folder, const Text& fileName) = 0;

    // The same, for a caller that wants to hear of a failure the desktop can
    // only tell afterwards (its opener started, then found no program for
    // the document): `onFailed` runs then, once, on the user-interface
    // thread. A desktop that cannot tell only answers at once.
    virtual bool openDocumentWatched(const Text& folder, const Text& fileName,
                                     const OpenFailed& onFailed) {
        static_cast<void>(onFailed);
        return openDocument(folder, fileName);
    }
};

}  // namespace velmo
