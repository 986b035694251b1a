#include "engine/render/SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Picture.h"

namespace engine {

namespace {
inline uint32_t div255(uint32_t v) { return (v + 1 + (v >> 8)) >> 8; }

inline uint32_t pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// Source-over of a straight-alpha colour (r, g, b) with alpha a (0..255) onto a pixel.
inline void blendPixel(uint32_t& d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (a == 0) return;
    if (a == 255) {
        d = pack(255, r, g, b);
        return;
    }
    uint32_t ia = 255 - a;
    uint32_t da = d >> 24, dr = (d >> 16) & 255, dg = (d >> 8) & 255, db = d & 255;
    uint32_t oa = a + div255(da * ia);
    if (da == 255) {
        d = pack(255, div255(r * a + dr * ia), div255(g * a + dg * ia), div255(b * a + db * ia));
        return;
    }
    if (oa == 0) return;
    // Under a partly transparent destination weigh its colour by its alpha.
    uint32_t w = div255(da * ia);
    d = pack(oa, (r * a + dr * w) / oa, (g * a + dg * w) / oa, (b * a + db * w) / oa);
}
}  // namespace

SoftRaster::IRect SoftRaster::round(const RectF& r) {
    return {int(std::lround(r.x)), int(std::lround(r.y)), int(std::lround(r.right())), int(std::lround(r.bottom()))};
}

void SoftRaster::setClip(const RectF& clip) { clip_ = round(clip); }

SoftRaster::IRect SoftRaster::clipped(const IRect& r) const {
    IRect c{std::max({r.x0, clip_.x0, 0}), std::max({r.y0, clip_.y0, 0}), std::min({r.x1, clip_.x1, t_.width}),
            std::min({r.y1, clip_.y1, t_.height})};
    return c;
}

void SoftRaster::clear(Color c) {
    const uint32_t p = pack(c.a8(), c.r8(), c.g8(), c.b8());
    for (int y = 0; y < t_.height; ++y) std::fill_n(t_.pixels + size_t(y) * t_.stride, t_.width, p);
}

void SoftRaster::fillRect(const RectF& rf, Color c) {
    IRect r = clipped(round(rf));
    if (r.empty() || c.a8() == 0) return;
    const uint32_t a = c.a8(), cr = c.r8(), cg = c.g8(), cb = c.b8();
    for (int y = r.y0; y < r.y1; ++y) {
        uint32_t* row = t_.pixels + size_t(y) * t_.stride;
        if (a == 255) std::fill(row + r.x0, row + r.x1, pack(255, cr, cg, cb));
        else
            for (int x = r.x0; x < r.x1; ++x) blendPixel(row[x], cr, cg, cb, a);
    }
}

void SoftRaster::fillGradient(const RectF& rf, Color top, Color bottom) {
    IRect full = round(rf);
    IRect r = clipped(full);
    if (r.empty()) return;
    const float h = float(std::max(1, full.y1 - full.y0 - 1));
    for (int y = r.y0; y < r.y1; ++y) {
        float t = float(y - full.y0) / h;
        Color c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                top.a + (bottom.a - top.a) * t};
        uint32_t* row = t_.pixels + size_t(y) * t_.stride;
        const uint32_t a = c.a8(), cr = c.r8(), cg = c.g8(), cb = c.b8();
        if (a == 255) std::fill(row + r.x0, row + r.x1, pack(255, cr, cg, cb));
        else
            for (int x = r.x0; x < r.x1; ++x) blendPixel(row[x], cr, cg, cb, a);
    }
}

const uint8_t* SoftRaster::cornerMask(int radius) {
    // Coverage of a quarter circle, r x r, for the top-left corner (centre at (r, r)).
    auto [it, fresh] = masks_.try_emplace(radius);
    std::vector<uint8_t>& mask = it->second;
    if (!fresh) return mask.data();
    mask.resize(size_t(radius) * radius);
    for (int y = 0; y < radius; ++y)
        for (int x = 0; x < radius; ++x) {
            float dx = float(radius) - (float(x) + 0.5f), dy = float(radius) - (float(y) + 0.5f);
            float cov = std::clamp(float(radius) - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            mask[size_t(y) * radius + x] = uint8_t(cov * 255.0f + 0.5f);
        }
    return mask.data();
}

void SoftRaster::fillRoundedRect(const RectF& rf, float radius, Color c) {
    IRect full = round(rf);
    int w = full.x1 - full.x0, h = full.y1 - full.y0;
    int rad = std::min({int(std::lround(radius)), w / 2, h / 2});
    if (rad < 1) {
        fillRect(rf, c);
        return;
    }
    IRect r = clipped(full);
    if (r.empty() || c.a8() == 0) return;
    const uint8_t* mask = cornerMask(rad);
    const uint32_t a = c.a8(), cr = c.r8(), cg = c.g8(), cb = c.b8();
    const uint32_t solid = pack(255, cr, cg, cb);
    auto span = [&](uint32_t* row, int x0, int x1) {
        if (x0 >= x1) return;
        if (a == 255) std::fill(row + x0, row + x1, solid);
        else
            for (int x = x0; x < x1; ++x) blendPixel(row[x], cr, cg, cb, a);
    };
    const int innerX0 = std::max(r.x0, full.x0 + rad), innerX1 = std::min(r.x1, full.x1 - rad);
    for (int y = r.y0; y < r.y1; ++y) {
        uint32_t* row = t_.pixels + size_t(y) * t_.stride;
        int ly = y - full.y0;
        int my = ly < rad ? ly : (ly >= h - rad ? h - 1 - ly : -1);  // mask row, mirrored at the bottom
        if (my < 0) {
            span(row, r.x0, r.x1);
            continue;
        }
        const uint8_t* m = mask + size_t(my) * rad;
        // Corners through the mask, the stretch between them as a plain span.
        for (int x = r.x0; x < std::min(r.x1, full.x0 + rad); ++x)
            blendPixel(row[x], cr, cg, cb, div255(uint32_t(m[x - full.x0]) * a));
        span(row, innerX0, innerX1);
        for (int x = std::max(r.x0, full.x1 - rad); x < r.x1; ++x)
            blendPixel(row[x], cr, cg, cb, div255(uint32_t(m[full.x1 - 1 - x]) * a));
    }
}

void SoftRaster::blit(const Picture& src, const IRect& part, RectF dst, Color tint) {
    bool mirrorX = dst.w < 0, mirrorY = dst.h < 0;
    if (mirrorX) {
        dst.x += dst.w;
        dst.w = -dst.w;
    }
    if (mirrorY) {
        dst.y += dst.h;
        dst.h = -dst.h;
    }
    IRect full = round(dst);
    IRect r = clipped(full);
    const int sw = part.x1 - part.x0, sh = part.y1 - part.y0;
    const int dw = full.x1 - full.x0, dh = full.y1 - full.y0;
    if (r.empty() || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 || tint.a8() == 0) return;
    const uint32_t tr = tint.r8(), tg = tint.g8(), tb = tint.b8(), ta = tint.a8();
    const bool plain = tr == 255 && tg == 255 && tb == 255;
    const uint32_t* sp = src.pixels().data();
    const int sstride = src.width();
    for (int y = r.y0; y < r.y1; ++y) {
        int sy = (y - full.y0) * sh / dh;
        if (mirrorY) sy = sh - 1 - sy;
        const uint32_t* srow = sp + size_t(part.y0 + sy) * sstride + part.x0;
        uint32_t* row = t_.pixels + size_t(y) * t_.stride;
        for (int x = r.x0; x < r.x1; ++x) {
            int sx = dw == sw ? x - full.x0 : (x - full.x0) * sw / dw;
            if (mirrorX) sx = sw - 1 - sx;
            uint32_t s = srow[sx];
            uint32_t a = s >> 24;
            if (a == 0) continue;
            if (ta != 255) a = div255(a * ta);
            uint32_t cr = (s >> 16) & 255, cg = (s >> 8) & 255, cb = s & 255;
            if (!plain) {
                cr = div255(cr * tr);
                cg = div255(cg * tg);
                cb = div255(cb * tb);
            }
            blendPixel(row[x], cr, cg, cb, a);
        }
    }
}

}  // namespace engine
