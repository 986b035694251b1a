#include "engine/render/SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/Picture.h"

namespace engine {

namespace {
inline uint32_t div255(uint32_t v) { return (v + 1 + (v >> 8)) >> 8; }

inline uint32_t pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// Source-over under a partly transparent destination: weigh its colour by its alpha.
[[gnu::noinline]] void blendUnderClear(uint32_t& d, uint32_t s, uint32_t a) {
    const uint32_t r = (s >> 16) & 255, g = (s >> 8) & 255, b = s & 255;
    const uint32_t ia = 255 - a;
    const uint32_t da = d >> 24, dr = (d >> 16) & 255, dg = (d >> 8) & 255, db = d & 255;
    const uint32_t oa = a + div255(da * ia);
    if (oa == 0) return;
    const uint32_t w = div255(da * ia);
    d = pack(oa, (r * a + dr * w) / oa, (g * a + dg * w) / oa, (b * a + db * w) / oa);
}

// Source-over of the colour in s (its alpha byte ignored) with alpha a, 1..254. On an
// opaque destination red and blue are mixed in one multiply, each rounded as on its own.
inline void blendOver(uint32_t& d, uint32_t s, uint32_t a) {
    if ((d >> 24) != 255) {
        blendUnderClear(d, s, a);
        return;
    }
    const uint32_t ia = 255 - a;
    uint32_t rb = (s & 0xff00ffu) * a + (d & 0xff00ffu) * ia;
    rb = ((rb + 0x10001u + ((rb >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
    const uint32_t g = div255(((s >> 8) & 255) * a + ((d >> 8) & 255) * ia);
    d = 0xff000000u | rb | (g << 8);
}

// Source-over of a straight-alpha colour (r, g, b) with alpha a (0..255) onto a pixel.
inline void blendPixel(uint32_t& d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (a == 0) return;
    if (a == 255) {
        d = pack(255, r, g, b);
        return;
    }
    blendOver(d, pack(0, r, g, b), a);
}

// A pixel of straight colour s (alpha in its top byte, already tinted) over d.
inline void overPixel(uint32_t& d, uint32_t s) {
    const uint32_t a = s >> 24;
    if (a == 255) d = s;
    else if (a != 0) blendOver(d, s, a);
}

// A source pixel multiplied by a tint (channels 0..255, the alpha in the top byte).
inline uint32_t tintPixel(uint32_t s, uint32_t tr, uint32_t tg, uint32_t tb, uint32_t ta) {
    return pack(div255((s >> 24) * ta), div255(((s >> 16) & 255) * tr), div255(((s >> 8) & 255) * tg),
                div255((s & 255) * tb));
}

#if defined(__SSE2__)
// Four pixels at a time in 16-bit lanes (b, g, r, a per pixel), with the same rounding as the
// scalar code, so both give identical pixels. The canvas is opaque; groups with a see-through
// destination pixel go through the scalar path.
inline __m128i div255x8(__m128i v) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, _mm_set1_epi16(1)), _mm_srli_epi16(v, 8)), 8);
}
inline bool opaque4(__m128i d) {
    __m128i full = _mm_or_si128(d, _mm_set1_epi32(0x00ffffff));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(full, _mm_set1_epi32(-1))) == 0xffff;
}
inline int alphaMask4(__m128i s, uint32_t value) {
    __m128i a = _mm_and_si128(s, _mm_set1_epi32(int(0xff000000u)));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(int(value << 24))));
}
inline __m128i over2(__m128i s16, __m128i d16) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
    const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return div255x8(_mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, ia)));
}
// Four straight-alpha pixels over four opaque ones.
inline __m128i over4(__m128i s, __m128i d) {
    const __m128i z = _mm_setzero_si128();
    __m128i lo = over2(_mm_unpacklo_epi8(s, z), _mm_unpacklo_epi8(d, z));
    __m128i hi = over2(_mm_unpackhi_epi8(s, z), _mm_unpackhi_epi8(d, z));
    return _mm_or_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(int(0xff000000u)));
}
inline __m128i tint4(__m128i s, __m128i t16) {
    const __m128i z = _mm_setzero_si128();
    __m128i lo = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, z), t16));
    __m128i hi = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, z), t16));
    return _mm_packus_epi16(lo, hi);
}
#endif

// One colour over a run of pixels; the colour's products are worked out once.
void blendSpan(uint32_t* row, int x0, int x1, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (x0 >= x1 || a == 0) return;
    if (a == 255) {
        std::fill(row + x0, row + x1, pack(255, r, g, b));
        return;
    }
    const uint32_t ia = 255 - a, c = pack(0, r, g, b);
    int x = x0;
#if defined(__SSE2__)
    const __m128i ca = _mm_set_epi16(0, short(r * a), short(g * a), short(b * a), 0, short(r * a), short(g * a),
                                     short(b * a));
    const __m128i ia16 = _mm_set1_epi16(short(ia)), z = _mm_setzero_si128();
    for (; x + 4 <= x1; x += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        if (!opaque4(d)) {
            for (int k = 0; k < 4; ++k) blendOver(row[x + k], c, a);
            continue;
        }
        __m128i lo = div255x8(_mm_add_epi16(ca, _mm_mullo_epi16(_mm_unpacklo_epi8(d, z), ia16)));
        __m128i hi = div255x8(_mm_add_epi16(ca, _mm_mullo_epi16(_mm_unpackhi_epi8(d, z), ia16)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x),
                         _mm_or_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(int(0xff000000u))));
    }
#endif
    for (; x < x1; ++x) blendOver(row[x], c, a);
}

// One row of a blit: src is indexed by cols, or read in order when cols is null; the tint
// (when Tinted) multiplies each source pixel first. Returns whether every pixel came out
// opaque, so that a repeat of the same source row can be copied instead.
template <bool Identity, bool Tinted>
bool blitRow(uint32_t* row, const uint32_t* src, const int* cols, int n, uint32_t tr, uint32_t tg, uint32_t tb,
             uint32_t ta) {
    uint32_t all = 0xffffffffu;
    int i = 0;
#if defined(__SSE2__)
    const __m128i t16 = _mm_set_epi16(short(ta), short(tr), short(tg), short(tb), short(ta), short(tr), short(tg),
                                      short(tb));
    __m128i all4 = _mm_set1_epi32(-1);
    for (; i + 4 <= n; i += 4) {
        __m128i s = Identity ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i))
                             : _mm_set_epi32(int(src[cols[i + 3]]), int(src[cols[i + 2]]), int(src[cols[i + 1]]),
                                             int(src[cols[i]]));
        if (Tinted) s = tint4(s, t16);
        all4 = _mm_and_si128(all4, s);
        if (alphaMask4(s, 0) == 0xffff) continue;  // nothing to see
        uint32_t* d = row + i;
        if (alphaMask4(s, 255) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), s);
            continue;
        }
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        if (opaque4(dv)) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), over4(s, dv));
            continue;
        }
        alignas(16) uint32_t px[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(px), s);
        for (int k = 0; k < 4; ++k) overPixel(d[k], px[k]);
    }
    alignas(16) uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), all4);
    all &= lanes[0] & lanes[1] & lanes[2] & lanes[3];
#endif
    for (; i < n; ++i) {
        uint32_t s = Identity ? src[i] : src[cols[i]];
        if (Tinted) s = tintPixel(s, tr, tg, tb, ta);
        all &= s;
        overPixel(row[i], s);
    }
    return (all >> 24) == 255;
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
    for (int y = r.y0; y < r.y1; ++y) blendSpan(t_.pixels + size_t(y) * t_.stride, r.x0, r.x1, cr, cg, cb, a);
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
        blendSpan(t_.pixels + size_t(y) * t_.stride, r.x0, r.x1, c.r8(), c.g8(), c.b8(), c.a8());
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
    auto span = [&](uint32_t* row, int x0, int x1) { blendSpan(row, x0, x1, cr, cg, cb, a); };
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
    const bool plain = tr == 255 && tg == 255 && tb == 255 && ta == 255;
    const int n = r.x1 - r.x0;
    // Nearest source column per canvas column, worked out once per draw rather than per pixel.
    const bool identity = dw == sw && !mirrorX;
    if (!identity) {
        cols_.resize(size_t(n));
        for (int i = 0; i < n; ++i) {
            int sx = (r.x0 + i - full.x0) * sw / dw;
            if (mirrorX) sx = sw - 1 - sx;
            cols_[size_t(i)] = part.x0 + sx;
        }
    }
    const int* cols = identity ? nullptr : cols_.data();
    const uint32_t* sp = src.pixels().data();
    const int sstride = src.width();
    int prevSy = -1;
    bool prevOpaque = false;
    const uint32_t* prevRow = nullptr;
    for (int y = r.y0; y < r.y1; ++y) {
        int sy = (y - full.y0) * sh / dh;
        if (mirrorY) sy = sh - 1 - sy;
        uint32_t* row = t_.pixels + size_t(y) * t_.stride + r.x0;
        if (sy == prevSy && prevOpaque) {
            // Enlarged pictures repeat a source row; an opaque one comes out the same again.
            std::memcpy(row, prevRow, size_t(n) * sizeof(uint32_t));
            continue;
        }
        const uint32_t* srow = sp + size_t(part.y0 + sy) * sstride + (identity ? part.x0 + (r.x0 - full.x0) : 0);
        bool opaque;
        if (plain)
            opaque = identity ? blitRow<true, false>(row, srow, cols, n, tr, tg, tb, ta)
                              : blitRow<false, false>(row, srow, cols, n, tr, tg, tb, ta);
        else
            opaque = identity ? blitRow<true, true>(row, srow, cols, n, tr, tg, tb, ta)
                              : blitRow<false, true>(row, srow, cols, n, tr, tg, tb, ta);
        prevSy = sy;
        prevOpaque = opaque;
        prevRow = row;
    }
}

}  // namespace engine
