#pragma once

#include <QSize>

namespace velmo::qt {

// The main window in logical pixels at Qt's scale 1: the 732 x 620 client
// area under its menu bar, with room for a window manager's title bar and
// borders.
inline constexpr QSize kFramedWindowSize{732 + 16, 620 + 24 + 40};

// The factor by which the game scales its drawing down from the desktop's
// scale so that the framed window fits `available`, a screen's available
// area in logical pixels at `devicePixelRatio`: 1 where it fits as it is.
// The result never goes below the design's own size, one device pixel for
// each logical pixel, nor above 1.
double scaleToFit(QSize available, double devicePixelRatio, QSize window = kFramedWindowSize);

}  // namespace velmo::qt
