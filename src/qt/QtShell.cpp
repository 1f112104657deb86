#include "qt/QtShell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include "qt/QtText.h"

namespace velmo::qt {
namespace {

// How long the opener may take to start; starting is a fork and an exec.
constexpr int kStartMs = 5000;

QUrl documentUrl(const Text& folder, const Text& fileName) {
    return QUrl::fromLocalFile(toQString(folder) + u'/' + toQString(fileName));
}

}  // namespace

QtShell::QtShell(QString opener) : opener_(std::move(opener)) {}

QtShell::~QtShell() {
    // An opener still running waits for the viewer it started (xdg-open
    // without a desktop environment does): it is ended, the viewer stays.
    for (QProcess* opener : running_.findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
        opener->disconnect();
        opener->kill();
        opener->waitForFinished(kStartMs);
    }
}

bool QtShell::openDocument(const Text& folder, const Text& fileName) {
    return QDesktopServices::openUrl(documentUrl(folder, fileName));
}

bool QtShell::openDocumentWatched(const Text& folder, const Text& fileName,
                                  const OpenFailed& onFailed) {
    auto* opener = new QProcess(&running_);
    opener->setProgram(opener_);
    opener->setArguments({documentUrl(folder, fileName).toString(QUrl::FullyEncoded)});
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(opener, &QProcess::finished, &running_,
                     [opener, onFailed](int exitCode, QProcess::ExitStatus status) {
                         opener->deleteLater();
                         if ((status != QProcess::NormalExit || exitCode != 0) && onFailed) {
                             onFailed();
                         }
                     });
    opener->start();
    if (!opener->waitForStarted(kStartMs)) {
        delete opener;  // not started: no finished signal comes
        return false;
    }
    return true;
}

}  // namespace velmo::qt
