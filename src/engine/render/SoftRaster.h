#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/RectF.h"

namespace engine {

class Picture;

// Direct drawing into a 32-bit ARGB pixel buffer for the headless canvas: the
// fills, blits, triangles and rounded corners the UI needs, many times faster than
// going through SDL's software renderer call by call. Straight alpha, source-over.
//
// Clearing, and a picture drawn opaque over the whole target, are held back until
// the next drawing: a later one that covers everything replaces them unseen. Call
// settle() before anything else reads or writes the pixels.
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

    // A triangle corner: canvas pixels, ARGB colour, texture coordinates 0..1.
    struct Vertex {
        float x = 0, y = 0;
        uint32_t color = 0xffffffffu;
        float u = 0, v = 0;
    };

    void setTarget(Target t);
    void setClip(const RectF& clip);
    void clear(Color c);
    // Does the drawing held back, if any.
    void settle();
    void fillRect(const RectF& r, Color c);
    // Colours per row from top to bottom.
    void fillGradient(const RectF& r, Color top, Color bottom);
    // A rounded rectangle (radius in pixels) with antialiased corners.
    void fillRoundedRect(const RectF& r, float radius, Color c);
    // An outlined rounded rectangle: outer in outlineColor, then inner over it. Where an
    // opaque inner covers the outer, the outer is not drawn at all.
    void fillRoundedRectOutlined(const RectF& outer, float outerRadius, Color outlineColor, const RectF& inner,
                                 float innerRadius, Color fill);
    // Draws src's part `srcPart` (pixels) into dst, nearest-neighbour when sizes differ,
    // tinted (multiplied) by tint. Negative dst sizes mirror.
    // The picture must stay alive until the next drawing or settle() (it may be held back).
    void blit(const Picture& src, const IRect& srcPart, RectF dst, Color tint);
    // A triangle with colours blended between its corners, optionally textured (nearest
    // texel, multiplied by the colour). Pixel centres inside it are drawn, those on a
    // shared edge once.
    void triangle(const Vertex& a, const Vertex& b, const Vertex& c, const Picture* texture = nullptr);

    static IRect round(const RectF& r);

private:
    struct Blit {
        const Picture* src = nullptr;
        IRect part, full, r;
        bool mirrorX = false, mirrorY = false;
        Color tint;
    };
    struct Held {
        enum Kind { None, Clear, Image } kind = None;
        uint32_t color = 0;
        Blit blit;
    };
    struct CornerMask {
        std::vector<uint8_t> coverage;  // r x r
        // Per row: pixels [0, clear) are outside, [solid, r) fully inside.
        std::vector<int> clear, solid;
    };
    IRect clipped(const IRect& r) const;
    const CornerMask& cornerMask(int radius);
    // Rows of a rounded rectangle; within `hole` (an opaque shape drawn next) rows are skipped.
    void roundedRect(const IRect& full, int rad, Color c, const IRect* hole, int holeRad);
    void drawBlit(const Blit& b);

    Target t_;
    IRect clip_;
    Held held_;
    std::unordered_map<int, CornerMask> masks_;
    std::vector<int> cols_;          // blit's source column per canvas column
    std::vector<uint32_t> texels_;  // a textured triangle's row, gathered

public:
    SoftRaster() = default;
    ~SoftRaster() = default;
    SoftRaster(const SoftRaster&) = delete;
    SoftRaster& operator=(const SoftRaster&) = delete;
};

}  // namespace engine
