#pragma once
#include <algorithm>

namespace engine {

// An axis-aligned rectangle: x, y is the corner with the smallest coordinates.
struct RectF {
    float x = 0, y = 0, w = 0, h = 0;

    float right() const { return x + w; }
    float bottom() const { return y + h; }
    bool empty() const { return w <= 0 || h <= 0; }
    bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    RectF intersect(const RectF& o) const {
        float l = std::max(x, o.x), t = std::max(y, o.y);
        float r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        return {l, t, std::max(0.0f, r - l), std::max(0.0f, b - t)};
    }
    bool operator==(const RectF&) const = default;
};

}  // namespace engine
