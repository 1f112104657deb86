#include "form/LabelLayout.h"

#include <algorithm>
#include <cmath>

namespace velmo::form {

PixelRect labelRect(const Look& look, PixelRect design, PixelSize caption, int clientWidth) {
    if (look.autoSize) {
        int left = design.left;
        if (look.keepInside) {
            left = std::max(0, std::min(left, clientWidth - caption.width));
        }
        return {left, design.top, caption.width, caption.height};
    }
    PixelRect rect = design;
    if (caption.width > rect.width) {
        if (look.alignment == Alignment::Centre) {
            rect.left -= (caption.width - rect.width) / 2;
        }
        rect.width = caption.width;
    }
    rect.height = std::max(rect.height, caption.height);
    return rect;
}

float fittingPointSize(float designPoints, int room, const std::function<int(float)>& widthAt) {
    constexpr float kStep = 0.25F;
    if (designPoints <= kStep) {
        return kStep;
    }
    if (widthAt(designPoints) <= room) {
        return designPoints;
    }
    // Widths grow with the size, so a binary search over the quarter points
    // below the design size finds the largest that fits. The design size
    // itself, or the grid point just above a size off the grid, is known not
    // to fit.
    int low = 1;  // quarter points: fits, or the smallest size there is
    auto high = static_cast<int>(std::ceil(designPoints / kStep));
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        if (widthAt(static_cast<float>(middle) * kStep) <= room) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return static_cast<float>(low) * kStep;
}

}  // namespace velmo::form
