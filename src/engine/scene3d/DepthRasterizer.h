#pragma once
#include <cstdint>

#include <SDL.h>

namespace engine {

class Picture;

// A triangle on the canvas (pixels, y down) with 1/depth and texture coordinates per corner.
struct DepthTriangle {
    float x[3], y[3];
    float w[3];  // 1 / depth: larger is nearer
    float u[3], v[3];
};

// Fills triangles into a 32-bit ARGB buffer against a depth buffer of 1/depth
// values (0 is infinitely far) covering the clip rectangle row by row. A pixel is
// covered when its centre lies inside; spans are half-open, so triangles sharing
// an edge neither overlap nor leave a crack. 1/depth is exact to interpolate
// across the screen, so the test is right at every pixel, not per triangle.
class DepthRasterizer {
public:
    // depth[(y - clip.y) * clip.w + (x - clip.x)] holds the pixel (x, y).
    DepthRasterizer(uint32_t* pixels, int stridePixels, float* depth, SDL_Rect clip)
        : pixels_(pixels), stride_(stridePixels), depth_(depth), clip_(clip) {}

    // False when some pixels may be see-through (a view filled in memory over nothing):
    // blending then composes coverage properly instead of assuming an opaque canvas.
    bool opaqueTarget = true;

    // Opaque colour: drawn where nearer than what is there, and the depth kept.
    void fill(const DepthTriangle& t, uint32_t argb) const;
    // Straight-alpha colour blended where not behind; with writeDepth the depth is kept
    // where it was drawn (a see-through piece then hides what of it lies behind).
    void blend(const DepthTriangle& t, uint32_t argb, bool writeDepth = false) const;
    // Nearest texel (coordinates 0..1, clamped) multiplied by the tint, blended like blend().
    void texture(const DepthTriangle& t, const Picture& picture, uint32_t tintArgb) const;

private:
    template <class SpanFn>
    void forEachSpan(const DepthTriangle& t, SpanFn&& span) const;
    uint32_t* pixels_;
    int stride_;
    float* depth_;
    SDL_Rect clip_;
};

}  // namespace engine
