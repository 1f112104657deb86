/*
 * Puts off making an icon until Qt needs the real one. Painting, pixmaps, sizes and the name go
 * through one accessor, which runs the maker and stores the result in the engine; the null test,
 * the key and cloning do not trigger it.
 */
#include "qt/DeferredIconEngine.h"

#include <utility>

namespace velmo::qt {

DeferredIconEngine::DeferredIconEngine(Maker make) : make_(std::move(make)) {}

QIcon DeferredIconEngine::icon(Maker make) {
    if (!make) {
        return {};
    }
    // The QIcon takes ownership of the engine.
    return QIcon(new DeferredIconEngine(std::move(make)));
}

// A null icon from the maker is stored as well, so a failed attempt is not repeated.
const QIcon& DeferredIconEngine::made() {
    if (!icon_) {
        icon_ = make_();
    }
    return *icon_;
}

void DeferredIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                               QIcon::State state) {
    made().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QPixmap DeferredIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return made().pixmap(size, mode, state);
}

QPixmap DeferredIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                                         qreal scale) {
    return made().pixmap(size, scale, mode, state);
}

QSize DeferredIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return made().actualSize(size, mode, state);
}

QList<QSize> DeferredIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state) {
    return made().availableSizes(mode, state);
}

QString DeferredIconEngine::iconName() {
    return made().name();
}

// Asked before anything is drawn (a button sizes itself by whether it has an
// icon): the icon counts as there until it is made and found empty.
bool DeferredIconEngine::isNull() {
    return icon_ && icon_->isNull();
}

QString DeferredIconEngine::key() const {
    return QStringLiteral("velmo.deferred");
}

QIconEngine* DeferredIconEngine::clone() const {
    // A copy taken before the icon is made runs the maker again for itself.
    auto* copy = new DeferredIconEngine(make_);
    copy->icon_ = icon_;
    return copy;
}

}  // namespace velmo::qt
