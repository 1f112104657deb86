/*
 * Tests the candidate folders in order for an assets directory and falls back to the program's
 * folder.
 */
#include "qt/GameFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace velmo::qt {

QString findGameFolder(const GameFolderPlaces& places) {
    QStringList candidates{places.programFolder};
    if (!places.fromProgram.isEmpty()) {
        candidates.append(places.programFolder + u'/' + places.fromProgram);
    }
    // An empty path must stay out, as it would test /assets at the file system's root.
    if (!places.installed.isEmpty()) {
        candidates.append(places.installed);
    }
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate + QStringLiteral("/assets")).isDir()) {
            // For example, /opt/bin/../share/velmo becomes /opt/share/velmo.
            return QDir::cleanPath(candidate);
        }
    }
    return QDir::cleanPath(places.programFolder);
}

GameFolderPlaces thisProgramsGameFolderPlaces() {
    // The build writes both paths from its install layout.
    return {QCoreApplication::applicationDirPath(), QStringLiteral(VELMO_DATA_FROM_PROGRAM),
            QStringLiteral(VELMO_DATA_INSTALLED)};
}

}  // namespace velmo::qt
