#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/RectF.h"

namespace engine {

class Picture;

// Direct drawing into a 32-bit ARGB pixel buffer for the headless canvas: the
// fills, blits and rounded corners the UI needs, many times faster than going
// through SDL's software renderer call by call. Straight alpha, source-over.
class SoftRaster {
public:
    struct Target {
        uint32_t* pixels = nullptr;
        int width = 0, height = 0;
        int stride = 0;  // in pixels
    };
    struct IRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };

    void setTarget(Target t) { t_ = t; }
    void setClip(const RectF& clip);
    void clear(Color c);
    void fillRect(const RectF& r, Color c);
    // Colours per row from top to bottom.
    void fillGradient(const RectF& r, Color top, Color bottom);
    // A rounded rectangle (radius in pixels) with antialiased corners.
    void fillRoundedRect(const RectF& r, float radius, Color c);
    // Draws src's part `srcPart` (pixels) into dst, nearest-neighbour when sizes differ,
    // tinted (multiplied) by tint. Negative dst sizes mirror.
    void blit(const Picture& src, const IRect& srcPart, RectF dst, Color tint);

    static IRect round(const RectF& r);

private:
    IRect clipped(const IRect& r) const;
    const uint8_t* cornerMask(int radius);

    Target t_;
    IRect clip_;
    std::unordered_map<int, std::vector<uint8_t>> masks_;
    std::vector<int> cols_;  // blit's source column per canvas column

public:
    SoftRaster() = default;
    ~SoftRaster() = default;
    SoftRaster(const SoftRaster&) = delete;
    SoftRaster& operator=(const SoftRaster&) = delete;
};

}  // namespace engine
