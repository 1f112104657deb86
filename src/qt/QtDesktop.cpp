/*
 * Lists Qt's screens afresh on each call, converting position and size alike.
 */
#include "qt/QtDesktop.h"

#include <QGuiApplication>
#include <QScreen>

#include "qt/Twips.h"

namespace velmo::qt {

std::vector<ScreenRect> QtDesktop::screens() {
    std::vector<ScreenRect> rects;
    for (const QScreen* screen : QGuiApplication::screens()) {
        // The position can be negative, as for a screen left of the primary one.
        const QRect area = screen->availableGeometry();
        rects.push_back(
            {toTwips(area.x()), toTwips(area.y()), toTwips(area.width()), toTwips(area.height())});
    }
    return rects;
}

}  // namespace velmo::qt
