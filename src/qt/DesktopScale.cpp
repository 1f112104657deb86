/*
 * Scales a window by the tighter of width and height, within limits.
 */
#include "qt/DesktopScale.h"

#include <algorithm>

namespace velmo::qt {

double scaleToFit(QSize available, double devicePixelRatio, QSize window) {
    if (available.isEmpty() || window.isEmpty() || devicePixelRatio <= 0) {
        return 1.0;
    }
    const double fit = std::min(static_cast<double>(available.width()) / window.width(),
                                static_cast<double>(available.height()) / window.height());
    // The cap at 1 keeps clamp's lower bound from passing its upper one at ratios below 1.
    const double designSize = std::min(1.0, 1.0 / devicePixelRatio);
    return std::clamp(fit, designSize, 1.0);
}

}  // namespace velmo::qt
