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

bool labelBeyondClient(const Look& look, PixelRect design, PixelSize client) {
    if (design.top >= client.height) {
        return true;  // no rule moves a label up
    }
    if (design.left < client.width) {
        return false;
    }
    const bool pulledBack = look.autoSize ? look.keepInside : look.alignment == Alignment::Centre;
    return !pulledBack;
}

float fittingPointSize(float designPoints, int room, const std::function<int(float)>& widthAt) {
    constexpr float kStep = 0.25F;
    if (designPoints <= kStep) {
        return kStep;
    }
    const int designWidth = widthAt(designPoints);
    if (designWidth <= room) {
        return designPoints;
    }
    // Widths grow with the size, so the largest quarter point that fits
    // lies between `low`, which fits (or is the smallest size there is),
    // and `high`, which does not: the design size itself, or the grid point
    // just above a size off the grid. Each measurement costs the view a
    // font at a new size, so the search starts where the design width
    // scaled down to the room falls, which for widths that grow about in
    // proportion to the size is the answer or its neighbour; a binary
    // search settles whatever is left.
    const auto fitsAt = [&](int quarters) {
        return widthAt(static_cast<float>(quarters) * kStep) <= room;
    };
    int low = 1;
    auto high = static_cast<int>(std::ceil(designPoints / kStep));
    if (designWidth > 0 && high - low > 1) {
        const double scaled =
            std::max(0.0, static_cast<double>(designPoints) * room / designWidth / kStep);
        const int guess = std::clamp(static_cast<int>(std::floor(scaled)), low + 1, high - 1);
        for (const int probe : {guess, guess + 1}) {
            if (low < probe && probe < high) {
                if (fitsAt(probe)) {
                    low = probe;
                } else {
                    high = probe;
                }
            }
        }
    }
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        if (fitsAt(middle)) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return static_cast<float>(low) * kStep;
}

}  // namespace velmo::form
