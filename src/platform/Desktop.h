#pragma once

#include <vector>

namespace velmo {

// A rectangle in screen twips.
struct ScreenRect {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;

    bool intersects(const ScreenRect& other) const {
        return left < other.left + other.width && other.left < left + width &&
               top < other.top + other.height && other.top < top + height;
    }
};

// What the desktop tells about its monitors.
class Desktop {
  public:
    virtual ~Desktop() = default;
    // The available area of every screen, in screen twips; empty when unknown.
    virtual std::vector<ScreenRect> screens() = 0;
};

}  // namespace velmo
