#pragma once

#include <QObject>
#include <QString>

#include "platform/Shell.h"

namespace velmo::qt {

// Opens a document with the desktop's program for its kind of file. The
// path goes over as one file URL, never through a command line:
// `openDocument` through QDesktopServices; `openDocumentWatched` runs the
// desktop's opener (xdg-open) itself and watches it, since the opener only
// tells by its exit status that it found no program for the document.
class QtShell : public Shell {
  public:
    // `opener`: the program that opens a URL with the desktop's choice.
    explicit QtShell(QString opener = QStringLiteral("xdg-open"));
    ~QtShell() override;
    QtShell(const QtShell&) = delete;
    QtShell& operator=(const QtShell&) = delete;

    bool openDocument(const Text& folder, const Text& fileName) override;
    bool openDocumentWatched(const Text& folder, const Text& fileName,
                             const OpenFailed& onFailed) override;

  private:
    QString opener_;
    QObject running_;  // parent of the openers still running
};

}  // namespace velmo::qt
