#pragma once

#include <functional>
#include <optional>

#include <QIcon>
#include <QIconEngine>

namespace velmo::qt {

// An icon made only when it is first drawn or asked for its pixmaps, and
// kept from then on. Decoding an icon's images loads every image format
// plugin of Qt the first time a program reads an image; an icon that often
// never shows (a menu bar's overflow button) should not make a program's
// first frame wait for that.
class DeferredIconEngine : public QIconEngine {
  public:
    using Maker = std::function<QIcon()>;

    explicit DeferredIconEngine(Maker make);

    // A null icon where `make` is empty.
    static QIcon icon(Maker make);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString iconName() override;
    bool isNull() override;
    QString key() const override;
    QIconEngine* clone() const override;

  private:
    // The icon itself, made on the first call.
    const QIcon& made();

    Maker make_;
    std::optional<QIcon> icon_;
};

}  // namespace velmo::qt
