#include "qt/AssetFolder.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace velmo::qt {
namespace {

// The image in a file. The game's images are PNG files, which Qt reads
// without a plugin; naming the format first keeps Qt from loading every
// image plugin installed (SVG, GIF, ICO, JPEG, ...) to ask each of them
// whether it reads PNG (four libraries loaded and set up at the start of
// every game). A file in another format is still read by what its contents
// say it is.
QPixmap readImage(const QString& path) {
    if (path.isEmpty()) {
        return {};
    }
    QImageReader png(path, QByteArrayLiteral("png"));
    png.setAutoDetectImageFormat(false);
    QImage image = png.read();
    if (image.isNull()) {
        image = QImage(path);
    }
    return QPixmap::fromImage(std::move(image));
}

}  // namespace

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
    return readImage(file(name));
}

QIcon AssetFolder::icon(const std::string& name) const {
    const QPixmap image = pixmap(name);
    return image.isNull() ? QIcon() : QIcon(image);
}

QCursor AssetFolder::cursor(const std::string& name) const {
    return cursorFrom(file(name));
}

QCursor AssetFolder::cursorFrom(const QString& file) {
    const QPixmap image = readImage(file);
    if (image.isNull()) {
        return QCursor(Qt::ArrowCursor);
    }
    return QCursor(image, 0, 0);
}

}  // namespace velmo::qt
