#include "qt/QtShell.h"

#include <QDesktopServices>
#include <QUrl>

#include "qt/QtText.h"

namespace velmo::qt {

bool QtShell::openDocument(const Text& folder, const Text& fileName) {
    const QString path = toQString(folder) + u'/' + toQString(fileName);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace velmo::qt
