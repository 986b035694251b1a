/*
 * Draws the same shapes twice, once through SoftRaster and once through slow reference loops, and
 * demands identical 32-bit pixels. Most tests build a Surfaces pair from one fixed background,
 * send the same call to both sides and compare with difference(), which calls settle() before
 * reading. The reference borrows SoftRaster::round for its edges, so both sides agree on
 * whole-pixel rectangles and the comparison is about coverage, sampling and blending inside them.
 * The rotated triangle test has no reference loop and checks pixel counts, blend results and
 * colour ranges instead.
 */
#include "engine/render/SoftRaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Picture.h"

namespace {

using engine::Color;
using engine::Picture;
using engine::RectF;
using engine::SoftRaster;

// The plain per-pixel way of drawing, one pixel at a time with nothing skipped or shared:
// the fast paths must give exactly these pixels.
namespace ref {
// Divides by 255 and rounds down without a division, for products up to 255 * 255: 254 gives 0,
// 255 gives 1 and 65025 gives 255. Multiplying by 255 and dividing again therefore returns the
// value unchanged, which is why a white tint leaves a picture as it was.
uint32_t div255(uint32_t v) { return (v + 1 + (v >> 8)) >> 8; }
uint32_t pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// Source-over blending on colours that are not premultiplied. Alpha 0 leaves the pixel untouched
// and alpha 255 replaces it, so neither end picks up rounding.
void blendPixel(uint32_t& d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (a == 0) return;
    if (a == 255) {
        d = pack(255, r, g, b);
        return;
    }
    uint32_t ia = 255 - a;
    uint32_t da = d >> 24, dr = (d >> 16) & 255, dg = (d >> 8) & 255, db = d & 255;
    uint32_t oa = a + div255(da * ia);
    // Over an opaque pixel the two weights a and ia add up to 255, so one division per channel is
    // enough. Source 240 at alpha 128 over 16 gives (240 * 128 + 16 * 127) / 255 = 128.
    if (da == 255) {
        d = pack(255, div255(r * a + dr * ia), div255(g * a + dg * ia), div255(b * a + db * ia));
        return;
    }
    if (oa == 0) return;
    // Over a see-through pixel the old colour counts only by its own alpha times what the source
    // lets through, and the sum is divided by the new alpha to stay unpremultiplied. Over a fully
    // clear pixel w is 0 and oa is a, so the source colour arrives unchanged and the hidden old
    // colour does not leak in.
    uint32_t w = div255(da * ia);
    d = pack(oa, (r * a + dr * w) / oa, (g * a + dg * w) / oa, (b * a + db * w) / oa);
}

struct Canvas {
    std::vector<uint32_t> px;
    int w, h;
    SoftRaster::IRect clip;
    // Cuts a rectangle to both the clip and the canvas, with x1 and y1 exclusive. When nothing
    // overlaps, an end lands at or before its start and the drawing loops run zero times. The
    // loops rely on this, because at() does no bounds check.
    SoftRaster::IRect clipped(SoftRaster::IRect r) const {
        return {std::max({r.x0, clip.x0, 0}), std::max({r.y0, clip.y0, 0}), std::min({r.x1, clip.x1, w}),
                std::min({r.y1, clip.y1, h})};
    }
    uint32_t& at(int x, int y) { return px[size_t(y) * w + x]; }
};

void fillRect(Canvas& c, RectF rf, Color col) {
    SoftRaster::IRect r = c.clipped(SoftRaster::round(rf));
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) blendPixel(c.at(x, y), col.r8(), col.g8(), col.b8(), col.a8());
}

void fillRoundedRect(Canvas& c, RectF rf, float radius, Color col) {
    SoftRaster::IRect full = SoftRaster::round(rf);
    int w = full.x1 - full.x0, h = full.y1 - full.y0;
    // The radius is rounded to whole pixels and held to half of each side, so opposite corners
    // cannot overlap. Below one pixel the shape is a plain rectangle.
    int rad = std::min({int(std::lround(radius)), w / 2, h / 2});
    if (rad < 1) return fillRect(c, rf, col);
    SoftRaster::IRect r = c.clipped(full);
    // Coverage of a corner pixel, counted inward from the corner's two outer edges. It measures
    // from the pixel's centre to the arc's centre and fades over one pixel around the radius. With
    // rad 14, pixel (0, 0) is about 19.1 away and gets 0, while (13, 0) is about 13.5 away and
    // gets 253 of 255.
    auto coverage = [&](int mx, int my) {
        float dx = float(rad) - (float(mx) + 0.5f), dy = float(rad) - (float(my) + 0.5f);
        float cov = std::clamp(float(rad) - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
        return uint32_t(uint8_t(cov * 255.0f + 0.5f));
    };
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            // Positions are taken from the unclipped rectangle, so a clip that cuts through a
            // corner removes pixels without moving the arc.
            int lx = x - full.x0, ly = y - full.y0;
            // Folds the right and bottom corners onto the top left one, with -1 for the straight
            // middle. For w 70 and rad 14, lx 56 becomes 13, lx 69 becomes 0, and lx 14 to 55 give
            // -1. Only a pixel with both values set lies in a corner.
            int mx = lx < rad ? lx : (lx >= w - rad ? w - 1 - lx : -1);
            int my = ly < rad ? ly : (ly >= h - rad ? h - 1 - ly : -1);
            uint32_t a = col.a8();
            if (mx >= 0 && my >= 0) a = div255(coverage(mx, my) * a);
            blendPixel(c.at(x, y), col.r8(), col.g8(), col.b8(), a);
        }
}

void blit(Canvas& c, const Picture& src, SoftRaster::IRect part, RectF dst, Color tint) {
    // A negative size means mirrored: the rectangle extends back from its x or y. {60, 5, -31, 22}
    // becomes {29, 5, 31, 22} with mirrorX remembered, so the rest works with positive sizes.
    bool mirrorX = dst.w < 0, mirrorY = dst.h < 0;
    if (mirrorX) dst = {dst.x + dst.w, dst.y, -dst.w, dst.h};
    if (mirrorY) dst = {dst.x, dst.y + dst.h, dst.w, -dst.h};
    SoftRaster::IRect full = SoftRaster::round(dst);
    SoftRaster::IRect r = c.clipped(full);
    const int sw = part.x1 - part.x0, sh = part.y1 - part.y0, dw = full.x1 - full.x0, dh = full.y1 - full.y0;
    // Empty parts and empty targets leave here, before the loops divide by dw and dh.
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            // Nearest sampling in whole numbers, counted from the unclipped edge so that clipping
            // does not shift the picture. At 23 to 46 pixels, offsets 0 and 1 read column 0 and
            // offset 45 reads column 22.
            int sy = (y - full.y0) * sh / dh, sx = (x - full.x0) * sw / dw;
            // The flip comes after the scaling, and the order shows when the scale is not whole.
            // For 23 columns over 31 pixels, offset 1 scales to 0 and flips to 22; flipping first
            // would give 29 * 23 / 31 = 21.
            if (mirrorY) sy = sh - 1 - sy;
            if (mirrorX) sx = sw - 1 - sx;
            uint32_t s = src.pixels()[size_t(part.y0 + sy) * src.width() + part.x0 + sx];
            uint32_t a = div255((s >> 24) * tint.a8());
            blendPixel(c.at(x, y), div255(((s >> 16) & 255) * tint.r8()), div255(((s >> 8) & 255) * tint.g8()),
                       div255((s & 255) * tint.b8()), a);
        }
}
}  // namespace ref

uint32_t nextRandom(uint32_t& state) {
    // A linear congruential generator that relies on unsigned wrap-around, so a seed yields the
    // same sequence on every run. The low byte is dropped because the low bits of such a generator
    // repeat after short periods.
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// A sprite with clear margins, opaque runs and soft edges, like the painted pictures.
Picture makeSprite(int w, int h, uint32_t seed, bool opaque) {
    Picture p(w, h);
    uint32_t st = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The colour is random even where the alpha ends up 0, so a path that lets the colour
            // of a clear pixel through gives a visible difference.
            uint32_t rgb = nextRandom(st) & 0xffffff;
            uint32_t a = 255;
            if (!opaque) {
                // About a quarter of the pixels are clear, a quarter solid and the rest have a
                // random alpha.
                uint32_t k = nextRandom(st) % 4;
                a = k == 0 ? 0 : k == 1 ? 255 : nextRandom(st) % 256;
                if (x < 3 || y == h - 1) a = 0;  // a clear margin
            }
            p.pixels()[size_t(y) * w + x] = (a << 24) | rgb;
        }
    return p;
}

// Neither side is a multiple of four, so full-width drawing leaves a remainder for code that
// handles four pixels at a time: 97 is 24 * 4 + 1.
constexpr int kW = 97, kH = 61;

// Opaque noise, with a band of see-through pixels like an offscreen picture's.
std::vector<uint32_t> makeBackground() {
    std::vector<uint32_t> px(size_t(kW) * kH);
    uint32_t st = 99;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint32_t a = (y >= 40 && y < 48) ? nextRandom(st) % 256 : 255;
            px[size_t(y) * kW + x] = (a << 24) | (nextRandom(st) & 0xffffff);
        }
    return px;
}

// Both buffers come from the same fixed seed, so they start out identical and a later difference
// comes from the drawing. The raster is given a pointer into fast, so that vector must keep its
// storage while the raster draws.
struct Surfaces {
    std::vector<uint32_t> fast = makeBackground();
    ref::Canvas slow{makeBackground(), kW, kH, {0, 0, kW, kH}};
    SoftRaster raster;
    explicit Surfaces(RectF clip) {
        raster.setTarget({fast.data(), kW, kH, kW});
        raster.setClip(clip);
        slow.clip = SoftRaster::round(clip);
    }
    // First differing pixel, or an empty string.
    std::string difference() {
        raster.settle();
        // Scans row by row, so the pixel reported is the leftmost one of the topmost wrong row.
        // The hex values read as alpha, red, green, blue.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                uint32_t a = fast[size_t(y) * kW + x], b = slow.px[size_t(y) * kW + x];
                if (a != b) {
                    char buf[96];
                    std::snprintf(buf, sizeof buf, "at %d,%d fast %08x reference %08x", x, y, unsigned(a), unsigned(b));
                    return buf;
                }
            }
        return {};
    }
};

TEST(SoftRasterTest, BlitsMatchThePlainPerPixelDrawingExactly) {
    const Picture soft = makeSprite(23, 17, 1, false);
    const Picture solid = makeSprite(9, 6, 2, true);
    const RectF all{0, 0, kW, kH};
    const Color white = Color::white();
    struct Case {
        const char* name;
        const Picture* src;
        SoftRaster::IRect part;
        RectF dst, clip;
        Color tint;
    };
    // The part is given by its edges, while dst and clip are given as position and size, so part
    // {4, 2, 19, 15} is 15 by 13 and matches its target. In the largest solid case, target rows 0
    // to 10 all read source row 0, which exercises repeated rows.
    const Case cases[] = {
        {"same size", &soft, {0, 0, 23, 17}, {5, 4, 23, 17}, all, white},
        {"same size at half pixels", &soft, {0, 0, 23, 17}, {5.5f, 3.5f, 23, 17}, all, white},
        {"part of the picture", &soft, {4, 2, 19, 15}, {30, 30, 15, 13}, all, white},
        {"twice the size", &soft, {0, 0, 23, 17}, {2, 1, 46, 34}, all, white},
        {"odd enlargement", &soft, {0, 0, 23, 17}, {1.3f, 2.2f, 60.7f, 43.1f}, all, white},
        {"shrunk", &soft, {0, 0, 23, 17}, {50, 10, 13, 9}, all, white},
        {"mirrored across", &soft, {0, 0, 23, 17}, {60, 5, -31, 22}, all, white},
        {"mirrored upside down", &soft, {0, 0, 23, 17}, {10, 50, 29, -40}, all, white},
        {"mirrored both ways", &soft, {0, 0, 23, 17}, {90, 58, -23, -17}, all, white},
        {"coloured", &soft, {0, 0, 23, 17}, {3, 3, 40, 30}, all, Color::rgb8(230, 120, 40)},
        {"faded", &soft, {0, 0, 23, 17}, {3, 3, 23, 17}, all, Color{1, 1, 1, 0.37f}},
        {"coloured and faded", &soft, {0, 0, 23, 17}, {20, 8, 70, 50}, all, Color::rgb8(40, 200, 90, 150)},
        {"clipped", &soft, {0, 0, 23, 17}, {10, 10, 60, 40}, {17, 13, 31, 22}, white},
        {"hanging off the edges", &soft, {0, 0, 23, 17}, {-11, -7, 130, 80}, all, white},
        {"over the see-through band", &soft, {0, 0, 23, 17}, {0, 36, 97, 16}, all, white},
        {"opaque, enlarged (repeated rows)", &solid, {0, 0, 9, 6}, {0, 0, 97, 61}, all, white},
        {"opaque, enlarged and faded", &solid, {0, 0, 9, 6}, {4, 4, 45, 36}, all, Color{1, 1, 1, 0.5f}},
        {"opaque, enlarged, clipped, mirrored", &solid, {1, 1, 8, 6}, {80, 2, -70, 55}, {5, 5, 60, 50},
         Color::rgb8(200, 255, 255)},
    };
    for (const Case& c : cases) {
        // Fresh surfaces for each case keep one case's pixels from reaching the next.
        Surfaces s(c.clip);
        s.raster.blit(*c.src, c.part, c.dst, c.tint);
        ref::blit(s.slow, *c.src, c.part, c.dst, c.tint);
        EXPECT_EQ(s.difference(), "") << c.name;
    }
}

TEST(SoftRasterTest, FillsMatchThePlainPerPixelDrawingExactly) {
    struct Case {
        const char* name;
        RectF rect;
        float radius;
        Color color;
        RectF clip;
    };
    const RectF all{0, 0, kW, kH};
    // The clip through all four corners spans x 12 to 82 and y 8 to 52, inside a panel from 5 to
    // 85 and 5 to 55 with radius 18, so each clip edge crosses two of the arcs.
    const Case cases[] = {
        {"opaque rect", {3, 4, 50, 30}, 0, Color::rgb8(200, 30, 30), all},
        {"see-through rect over the band", {1.4f, 30.6f, 93, 25}, 0, Color::rgb8(20, 220, 60, 51), all},
        {"see-through rect, clipped", {0, 0, 97, 61}, 0, Color::rgb8(255, 255, 255, 46), {7, 9, 33, 41}},
        {"opaque rounded", {10, 5, 70, 50}, 14, Color::rgb8(10, 90, 200), all},
        {"see-through rounded over the band", {2, 20, 90, 38}, 11, Color::rgb8(250, 200, 0, 128), all},
        {"see-through rounded, clipped", {5, 5, 80, 50}, 18, Color::rgb8(0, 0, 0, 200), {30, 0, 97, 30}},
        {"clipped through all four corners", {5, 5, 80, 50}, 18, Color::rgb8(240, 20, 120, 170), {12, 8, 70, 44}},
        {"radius half the height", {3.3f, 10.6f, 88.8f, 41.2f}, 30, Color::rgb8(10, 250, 40, 99), {0, 0, 97, 61}},
        {"opaque, clipped through corners", {5, 5, 80, 50}, 24, Color::rgb8(90, 90, 255), {8, 7, 75, 50}},
    };
    for (const Case& c : cases) {
        Surfaces s(c.clip);
        // The plain rectangles go through the rounded call too, with radius 0, which also covers
        // its square case.
        s.raster.fillRoundedRect(c.rect, c.radius, c.color);
        ref::fillRoundedRect(s.slow, c.rect, c.radius, c.color);
        EXPECT_EQ(s.difference(), "") << c.name;
    }
}

TEST(SoftRasterTest, EveryAlphaOverEveryChannelValueRoundsLikeThePlainDrawing) {
    // Row y blends alpha y over a row holding every channel value, in colours that also run
    // through every value: the four-at-a-time arithmetic must round exactly as the plain one.
    constexpr int n = 256;
    // Red is x, green is 255 - x, and blue is x * 7 modulo 256, which still visits every value
    // because 7 is odd.
    std::vector<uint32_t> fast(size_t(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            fast[size_t(y) * n + x] = 0xff000000u | uint32_t(x) << 16 | uint32_t(255 - x) << 8 | uint32_t((x * 7) & 255);
    // The copy has to be taken before the raster draws, since the raster writes into fast itself.
    ref::Canvas slow{fast, n, n, {0, 0, n, n}};
    SoftRaster raster;
    raster.setTarget({fast.data(), n, n, n});
    raster.setClip(RectF{0, 0, float(n), float(n)});
    // Two rows are needed because makeSprite clears the last row; a sprite one row high would be
    // entirely clear.
    const Picture sprite = makeSprite(n, 2, 5, false);  // its first row: clear, solid and soft pixels
    for (int y = 0; y < n; ++y) {
        // Alpha is y and the red underneath is x, so the 256 rows of 256 pixels meet each pair of
        // alpha and red once.
        const Color c = Color::rgb8(y, (y * 3) & 255, 255 - y, y);
        raster.fillRect(RectF{0, float(y), float(n), 1}, c);
        ref::fillRect(slow, RectF{0, float(y), float(n), 1}, c);
        // and a picture tinted by the same colour over the result
        raster.blit(sprite, {0, 0, n, 1}, RectF{0, float(y), float(n), 1}, Color::rgb8(255 - y, y, 128, 255 - y));
        ref::blit(slow, sprite, {0, 0, n, 1}, RectF{0, float(y), float(n), 1}, Color::rgb8(255 - y, y, 128, 255 - y));
    }
    raster.settle();
    // Counts wrong pixels over the whole square, so a failure shows how widespread the error is.
    int wrong = 0;
    for (size_t i = 0; i < fast.size(); ++i) wrong += fast[i] != slow.px[i];
    EXPECT_EQ(wrong, 0);
}

TEST(SoftRasterTest, OutlinedPanelsMatchTwoFillsExactly) {
    struct Case {
        const char* name;
        RectF outer;
        float outerRadius, width;
        Color outline, fill;
        RectF clip;
    };
    const RectF all{0, 0, kW, kH};
    const Case cases[] = {
        {"opaque fill", {4, 3, 80, 50}, 16, 4, Color::rgb8(250, 250, 250), Color::rgb8(30, 60, 120), all},
        {"half-pixel edges", {4.5f, 3.4f, 79.3f, 50.6f}, 12.2f, 3.5f, Color::rgb8(250, 200, 0), Color::rgb8(0, 90, 40), all},
        {"square inner", {10, 10, 60, 40}, 5, 5, Color::rgb8(255, 0, 0), Color::rgb8(0, 0, 255), all},
        {"see-through fill", {4, 3, 80, 50}, 16, 4, Color::rgb8(250, 250, 250), Color::rgb8(30, 60, 120, 90), all},
        {"see-through outline", {2, 30, 90, 28}, 9, 3, Color::rgb8(0, 0, 0, 100), Color::rgb8(200, 200, 30), all},
        {"clipped", {4, 3, 80, 50}, 16, 4, Color::rgb8(250, 250, 250), Color::rgb8(30, 60, 120), {20, 0, 40, 20}},
        {"clipped through the corners", {4, 3, 80, 50}, 20, 6, Color::rgb8(250, 250, 250, 200), Color::rgb8(30, 60, 120),
         {7, 5, 73, 45}},
        {"outline wider than the radius", {6, 6, 70, 44}, 8, 11, Color::rgb8(10, 200, 200), Color::rgb8(200, 20, 20), all},
    };
    for (const Case& c : cases) {
        // The inner panel is the outer one moved in by the width on each side: {4, 3, 80, 50} with
        // width 4 gives {8, 7, 72, 42}, and radius 16 becomes 12. An outline wider than the radius
        // gives a square inner corner instead of a negative radius.
        const RectF inner{c.outer.x + c.width, c.outer.y + c.width, c.outer.w - 2 * c.width, c.outer.h - 2 * c.width};
        const float innerRadius = std::max(0.0f, c.outerRadius - c.width);
        Surfaces s(c.clip);
        s.raster.fillRoundedRectOutlined(c.outer, c.outerRadius, c.outline, inner, innerRadius, c.fill);
        // The outline is filled across the whole outer panel first, so a see-through fill must
        // blend over the outline's colour and not over the background.
        ref::fillRoundedRect(s.slow, c.outer, c.outerRadius, c.outline);
        ref::fillRoundedRect(s.slow, inner, innerRadius, c.fill);
        EXPECT_EQ(s.difference(), "") << c.name;
    }
}

SoftRaster::Vertex corner(float x, float y, uint32_t color, float u = 0, float v = 0) { return {x, y, color, u, v}; }

TEST(SoftRasterTest, TrianglePairsCoverTheirRectOnceAndSampleLikeBlits) {
    // Two triangles over a rect draw what one rect fill or blit of it draws: no pixel twice, none left out.
    const Picture soft = makeSprite(23, 17, 3, false);
    const Picture solid = makeSprite(9, 6, 4, true);
    const RectF all{0, 0, kW, kH};
    struct Case {
        const char* name;
        RectF rect;
        uint32_t color;
        const Picture* texture;
        bool mirrorX = false, mirrorY = false;
        RectF clip{0, 0, kW, kH};
    };
    // The rectangles have whole-pixel edges and the textures are enlarged by whole factors. At
    // such factors, flipping before or after scaling picks the same column, so mirrored texture
    // coordinates can be compared with a mirrored blit. The see-through colours reveal a pixel on
    // the shared diagonal that is blended twice.
    const Case cases[] = {
        {"see-through colour", {10, 8, 40, 30}, 0x60ff8020u, nullptr},
        {"see-through colour over the band", {3, 30, 71, 27}, 0x80204060u, nullptr},
        {"texture at its size", {7, 5, 23, 17}, 0xffffffffu, &soft},
        {"texture at twice its size", {30, 9, 46, 34}, 0xffffffffu, &soft},
        {"texture tinted and faded", {3, 20, 69, 34}, 0x9966ccffu, &soft},
        {"texture mirrored across", {40, 4, 46, 34}, 0xffffffffu, &soft, true, false},
        {"texture mirrored both ways, tinted, over the band", {20, 26, 46, 34}, 0xc0ffd040u, &soft, true, true},
        {"texture clipped", {5, 5, 46, 34}, 0xffffffffu, &soft, false, false, {12, 9, 25, 40}},
        {"opaque texture enlarged, faded and clipped", {0, 0, 90, 60}, 0x80ffffffu, &solid, false, true, {3, 20, 80, 41}},
        {"opaque texture enlarged and mirrored across", {0, 0, 90, 60}, 0xffffffffu, &solid, true, false, all},
    };
    for (const Case& c : cases) {
        Surfaces s(c.clip);
        const RectF& q = c.rect;
        const uint32_t k = c.color;
        const float u0 = c.mirrorX ? 1.0f : 0.0f, u1 = 1 - u0, v0 = c.mirrorY ? 1.0f : 0.0f, v1 = 1 - v0;
        // Both triangles share the diagonal from top left to bottom right, with the same positions
        // and texture coordinates at its ends.
        s.raster.triangle(corner(q.x, q.y, k, u0, v0), corner(q.right(), q.y, k, u1, v0),
                          corner(q.right(), q.bottom(), k, u1, v1), c.texture);
        s.raster.triangle(corner(q.x, q.y, k, u0, v0), corner(q.right(), q.bottom(), k, u1, v1),
                          corner(q.x, q.bottom(), k, u0, v1), c.texture);
        const Color tint = Color::rgb8(int((k >> 16) & 255), int((k >> 8) & 255), int(k & 255), int(k >> 24));
        RectF dst = q;
        // Rewrites the mirrored case in the blit's negative-size form: {40, 4, 46, 34} becomes
        // {86, 4, -46, 34}.
        if (c.mirrorX) dst = {dst.right(), dst.y, -dst.w, dst.h};
        if (c.mirrorY) dst = {dst.x, dst.bottom(), dst.w, -dst.h};
        if (c.texture) ref::blit(s.slow, *c.texture, {0, 0, c.texture->width(), c.texture->height()}, dst, tint);
        else ref::fillRect(s.slow, q, tint);
        EXPECT_EQ(s.difference(), "") << c.name;
    }
}

TEST(SoftRasterTest, RotatedTrianglesBlendEachPixelOnceAndShadeBetweenCorners) {
    std::vector<uint32_t> px(size_t(kW) * kH, 0xff102030u);
    SoftRaster raster;
    raster.setTarget({px.data(), kW, kH, kW});
    raster.setClip(RectF{0, 0, kW, kH});
    // A diamond from four triangles around its centre, half see-through.
    const uint32_t c = 0x80f0f0f0u;
    const SoftRaster::Vertex mid = corner(48.3f, 30.2f, c), n = corner(48.3f, 2.7f, c), e = corner(90.1f, 30.2f, c),
                             s = corner(48.3f, 58.6f, c), w = corner(6.6f, 30.2f, c);
    raster.triangle(mid, n, e);
    raster.triangle(mid, e, s);
    raster.triangle(mid, s, w);
    raster.triangle(mid, w, n);
    // The expected value comes from a one-pixel raster filled with the same colour, 0x80 being
    // alpha 128 and 0xf0 being 240.
    uint32_t once = 0xff102030u;
    {
        std::vector<uint32_t> one(1, once);
        SoftRaster r1;
        r1.setTarget({one.data(), 1, 1, 1});
        r1.setClip(RectF{0, 0, 1, 1});
        r1.fillRect(RectF{0, 0, 1, 1}, Color::rgb8(240, 240, 240, 128));
        once = one[0];
    }
    int drawn = 0, wrong = 0;
    for (uint32_t p : px) {
        // One blend takes red from 16 to 128 and a second would take it to about 184, so a pixel
        // hit by two triangles matches neither accepted value and counts as wrong.
        if (p == once) ++drawn;
        else if (p != 0xff102030u) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "pixels blended twice or partly";
    // Area of the diamond: half the product of its diagonals.
    EXPECT_NEAR(drawn, (90.1 - 6.6) * (58.6 - 2.7) / 2, 60);
    // The centre at (48.3, 30.2) falls in this pixel, where all four triangles meet and a double
    // blend or a gap is most likely.
    EXPECT_EQ(px[size_t(30) * kW + 48], once);
    EXPECT_EQ(px[size_t(5) * kW + 10], 0xff102030u);

    // Colours run between the corners.
    raster.triangle(corner(0, 0, 0xffff0000u), corner(96, 0, 0xff00ff00u), corner(0, 60, 0xff0000ffu));
    auto channel = [&](int x, int y, int shift) { return int((px[size_t(y) * kW + x] >> shift) & 255); };
    EXPECT_GT(channel(1, 1, 16), 240);
    EXPECT_GT(channel(92, 1, 8), 230);
    EXPECT_GT(channel(1, 56, 0), 230);
    // Column 48 is halfway between the red corner at 0 and the green one at 96, so each channel is
    // near half of 255; the margin allows for the exact point in the pixel where the colour is
    // taken.
    EXPECT_NEAR(channel(48, 0, 16), 127, 6);
    EXPECT_NEAR(channel(48, 0, 8), 127, 6);
}

}  // namespace
