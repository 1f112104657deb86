/*
 * Searches a fixed list of folders for a module's file, where the first hit wins.
 */
#include "qt/ModuleFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace velmo::qt {

QString findModule(const QString& fileName) {
    const QString program = QCoreApplication::applicationDirPath();
    // The build writes both paths from its install layout.
    const QStringList folders{program, program + u'/' + QStringLiteral(VELMO_MODULES_FROM_PROGRAM),
                              QStringLiteral(VELMO_MODULES_INSTALLED)};
    for (const QString& folder : folders) {
        QString candidate = QDir::cleanPath(folder + u'/' + fileName);
        // A folder of that name does not count as a hit.
        if (QFileInfo(candidate).isFile()) {
            return candidate;
        }
    }
    // Nothing was found, so this path need not exist and the caller's attempt to load it may fail.
    return program + u'/' + fileName;
}

}  // namespace velmo::qt
