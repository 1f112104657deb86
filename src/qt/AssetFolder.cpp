#include "qt/AssetFolder.h"

#include <QFileInfo>

namespace velmo::qt {

QString AssetFolder::file(const std::string& name) const {
    if (name.empty()) {
        return {};
    }
    const QString base = path_ + u'/' + QString::fromStdString(name);
    for (const QString& candidate : {base, base + QStringLiteral(".png")}) {
        if (QFileInfo(candidate).isFile()) {
            return candidate;
        }
    }
    return {};
}

QPixmap AssetFolder::pixmap(const std::string& name) const {
    const QString path = file(name);
    return path.isEmpty() ? QPixmap() : QPixmap(path);
}

QIcon AssetFolder::icon(const std::string& name) const {
    const QString path = file(name);
    return path.isEmpty() ? QIcon() : QIcon(path);
}

QCursor AssetFolder::cursor(const std::string& name) const {
    return cursorFrom(file(name));
}

QCursor AssetFolder::cursorFrom(const QString& file) {
    const QPixmap image = file.isEmpty() ? QPixmap() : QPixmap(file);
    if (image.isNull()) {
        return QCursor(Qt::ArrowCursor);
    }
    return QCursor(image, 0, 0);
}

}  // namespace velmo::qt
