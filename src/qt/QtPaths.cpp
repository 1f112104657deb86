#include "qt/QtPaths.h"

#include <QCoreApplication>
#include <QDir>

#include "qt/QtText.h"

namespace velmo::qt {

Text QtPaths::currentFolder() {
    return fromQString(QDir::currentPath());
}

Text QtPaths::executableFolder() {
    return fromQString(QCoreApplication::applicationDirPath());
}

}  // namespace velmo::qt
