/*
 * Reads the working folder anew on each call; the game folder is fixed at construction.
 */
#include "qt/QtPaths.h"

#include <QDir>

#include "qt/QtText.h"

namespace velmo::qt {

Text QtPaths::currentFolder() {
    return fromQString(QDir::currentPath());
}

Text QtPaths::executableFolder() {
    return fromQString(QDir::cleanPath(gameFolder_));
}

}  // namespace velmo::qt
