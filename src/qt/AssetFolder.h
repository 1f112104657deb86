#pragma once

#include <string>

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace velmo::qt {

// The folder of the game's images. An asset is named as the models name it,
// with or without its ".png".
class AssetFolder {
  public:
    explicit AssetFolder(QString path) : path_(std::move(path)) {}

    const QString& path() const { return path_; }

    // The file of the asset, or empty when there is none.
    QString file(const std::string& name) const;

    QPixmap pixmap(const std::string& name) const;
    QIcon icon(const std::string& name) const;
    // A mouse pointer whose hot spot is the image's top-left pixel; the
    // default arrow when the image is missing.
    QCursor cursor(const std::string& name) const;
    // The same from an image file (as file() names it; empty when missing).
    static QCursor cursorFrom(const QString& file);

  private:
    QString path_;
};

}  // namespace velmo::qt
