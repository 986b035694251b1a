/*
 * Draws rectangles, gradients, rounded shapes, pictures and triangles into a 32-bit pixel buffer,
 * alpha in the top byte, colours not premultiplied. A shape is cut to the clip and the target by
 * clipped(), then handed over in rows: runs of one colour to blendSpan, picture rows to blitRow,
 * both with AVX2, SSE2 and scalar loops that must agree to the last bit. A clear, or an opaque
 * picture covering the whole target, is only noted in held_; the next draw that has something to
 * show calls settle() to carry it out first, and another full cover replaces it undrawn. The
 * buffer is therefore up to date only after settle(). The corner masks, column table and texel row
 * are kept in the object between draws, so one instance cannot draw from two threads at once.
 */
#include "engine/render/SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Says only that the compiler can build the AVX2 functions; whether they are called is decided at
// run time by kHasAvx2.
#define ZORV_RASTER_AVX2 1
#endif

#include "engine/render/Picture.h"

namespace engine {

namespace {
// Exact v / 255 rounded down for v up to 255 * 255, without a division: 254 gives 0, 255 gives 1,
// 65025 gives (65025 + 1 + 254) >> 8 = 255. The vector code has to round the same way, or pixels
// would change with their position in a run.
inline uint32_t div255(uint32_t v) { return (v + 1 + (v >> 8)) >> 8; }

// Expects each channel to be within 0..255 already; a larger value would spill into the channel
// above it.
inline uint32_t pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// Source-over under a partly transparent destination: weigh its colour by its alpha.
[[gnu::noinline]] void blendUnderClear(uint32_t& d, uint32_t s, uint32_t a) {
    // Worked example: alpha 128 with red 200 over alpha 128 with red 100. The old pixel keeps
    // weight 128 * 127 / 255 = 63, the new alpha is 128 + 63 = 191, and red becomes (200 * 128 +
    // 100 * 63) / 191 = 167.
    const uint32_t r = (s >> 16) & 255, g = (s >> 8) & 255, b = s & 255;
    const uint32_t ia = 255 - a;
    const uint32_t da = d >> 24, dr = (d >> 16) & 255, dg = (d >> 8) & 255, db = d & 255;
    // The two weights, a and w, add up to oa, so dividing by oa gives a true average that stays
    // within 0..255. The zero test keeps that division from failing when neither pixel has any
    // alpha.
    const uint32_t oa = a + div255(da * ia);
    if (oa == 0) return;
    const uint32_t w = div255(da * ia);
    d = pack(oa, (r * a + dr * w) / oa, (g * a + dg * w) / oa, (b * a + db * w) / oa);
}

// Source-over of the colour in s (its alpha byte ignored) with alpha a, 1..254. On an
// opaque destination red and blue are mixed in one multiply, each rounded as on its own.
inline void blendOver(uint32_t& d, uint32_t s, uint32_t a) {
    // The quick path below writes alpha 255 outright, which is right only if the destination was
    // opaque before.
    if ((d >> 24) != 255) {
        blendUnderClear(d, s, a);
        return;
    }
    const uint32_t ia = 255 - a;
    uint32_t rb = (s & 0xff00ffu) * a + (d & 0xff00ffu) * ia;
    // div255 on both halves at once. Each half is at most 65025, and adding 1 and its own high
    // byte gives at most 65280, so nothing carries from blue into red; the masks drop what the
    // shifts bring across.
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
    // The alpha byte is packed as 0 because blendOver takes the alpha as its own argument and
    // ignores that byte.
    blendOver(d, pack(0, r, g, b), a);
}

// A pixel of straight colour s (alpha in its top byte, already tinted) over d.
inline void overPixel(uint32_t& d, uint32_t s) {
    // Copying at 255 and skipping at 0 give what the blend formula gives on an opaque destination,
    // which is why the vector loops can put such pixels through the full blend in a mixed group.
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
// div255 in two steps: ((v + 1) * 257) >> 16 is the same for every v up to 255 * 255.
inline __m128i div255x8(__m128i v) { return _mm_mulhi_epu16(_mm_add_epi16(v, _mm_set1_epi16(1)), _mm_set1_epi16(257)); }
// Filling the colour bits with ones leaves a pixel at all ones only if its alpha was 255, so a
// single see-through pixel among the four makes this false.
inline bool opaque4(__m128i d) {
    __m128i full = _mm_or_si128(d, _mm_set1_epi32(0x00ffffff));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(full, _mm_set1_epi32(-1))) == 0xffff;
}
// Gives 0xffff when all four alphas equal value; callers compare with that and treat a partial
// match as a mixed group.
inline int alphaMask4(__m128i s, uint32_t value) {
    __m128i a = _mm_and_si128(s, _mm_set1_epi32(int(0xff000000u)));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(int(value << 24))));
}
// Blends two pixels widened to 16 bits. The shuffles copy each pixel's alpha lane over its four
// lanes, so one multiply weighs all the channels. The two products add up to at most 255 * 255,
// which fits an unsigned 16-bit lane. The alpha lane comes out meaningless here and over4 sets it
// to 255.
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
// Expects the tint in t16 in the lane order b, g, r, a, low to high, twice over. Unlike over4 it
// keeps the computed alpha, since the caller still has to blend with it.
inline __m128i tint4(__m128i s, __m128i t16) {
    const __m128i z = _mm_setzero_si128();
    __m128i lo = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, z), t16));
    __m128i hi = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, z), t16));
    return _mm_packus_epi16(lo, hi);
}
#endif

#if defined(ZORV_RASTER_AVX2)
// blendSpan's see-through stretch eight pixels at a time where the processor has AVX2 (same
// arithmetic, so the same pixels). Returns where it stopped.
__attribute__((target("avx2"))) int blendSpanAvx2(uint32_t* row, int x, int x1, uint32_t r, uint32_t g, uint32_t b,
                                                  uint32_t a) {
    // Products reach 65025, beyond a signed short; the cast keeps the low 16 bits and the unsigned
    // high multiply below reads them back as the full value. The alpha lane is left 0 because
    // alpha is ORed in at the end.
    const short cr = short(r * a), cg = short(g * a), cb = short(b * a);
    const __m256i ca = _mm256_set_epi16(0, cr, cg, cb, 0, cr, cg, cb, 0, cr, cg, cb, 0, cr, cg, cb);
    const __m256i ia16 = _mm256_set1_epi16(short(255 - a)), z = _mm256_setzero_si256();
    const __m256i one = _mm256_set1_epi16(1), k257 = _mm256_set1_epi16(257);
    const __m256i rgb = _mm256_set1_epi32(0x00ffffff), all = _mm256_set1_epi32(-1);
    const __m256i alpha = _mm256_set1_epi32(int(0xff000000u));
    const uint32_t c = pack(0, r, g, b);
    for (; x + 8 <= x1; x += 8) {
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
        // One see-through pixel sends the whole group of eight through blendOver, which chooses
        // per pixel; the vector path would wrongly turn such a pixel opaque.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_or_si256(d, rgb), all)) != -1) {
            for (int k = 0; k < 8; ++k) blendOver(row[x + k], c, a);
            continue;
        }
        // Unpack and pack both work within each 128-bit half, so the pixels return to their
        // original order without a permute.
        __m256i lo = _mm256_add_epi16(ca, _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, z), ia16));
        __m256i hi = _mm256_add_epi16(ca, _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, z), ia16));
        lo = _mm256_mulhi_epu16(_mm256_add_epi16(lo, one), k257);
        hi = _mm256_mulhi_epu16(_mm256_add_epi16(hi, one), k257);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), _mm256_or_si256(_mm256_packus_epi16(lo, hi), alpha));
    }
    // Up to seven pixels may remain; the caller carries on from this position.
    return x;
}
// Asked once at start-up. The AVX2 functions are built through a target attribute whatever the
// build flags, so calling one without this check would stop the program with an illegal
// instruction on an older processor.
const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#endif

// One colour over a run of pixels; the colour's products are worked out once.
void blendSpan(uint32_t* row, int x0, int x1, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    // A reversed or empty run draws nothing. The rounded rectangle code relies on this when it
    // cuts a row into pieces that may not exist.
    if (x0 >= x1 || a == 0) return;
    // An opaque colour replaces the pixels whatever was there. It also keeps alpha 255 away from
    // blendOver, which is meant for 1..254.
    if (a == 255) {
        std::fill(row + x0, row + x1, pack(255, r, g, b));
        return;
    }
    const uint32_t ia = 255 - a, c = pack(0, r, g, b);
    int x = x0;
#if defined(ZORV_RASTER_AVX2)
    // Shorter runs go straight to the SSE2 loop. A 23-pixel run does 16 pixels here, 4 in the SSE2
    // loop and the last 3 in the scalar loop.
    if (kHasAvx2 && x1 - x0 >= 16) x = blendSpanAvx2(row, x, x1, r, g, b, a);
#endif
#if defined(__SSE2__)
    // The colour times its alpha is the same for the whole run, so only the destination is
    // multiplied inside the loop: red 200 at alpha 128 over 100 gives (25600 + 100 * 127) / 255 =
    // 150.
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

#if defined(ZORV_RASTER_AVX2)
// blitRow eight pixels at a time where the processor has AVX2, with the same arithmetic; ANDs
// every source pixel into all. Returns where it stopped.
template <bool Identity, bool Tinted>
__attribute__((target("avx2"))) int blitRowAvx2(uint32_t* row, const uint32_t* src, const int* cols, int n, uint32_t tr,
                                                uint32_t tg, uint32_t tb, uint32_t ta, uint32_t& all) {
    // Identity and Tinted are template parameters, so these tests are settled at compile time and
    // cost nothing per pixel.
    const __m256i z = _mm256_setzero_si256(), one = _mm256_set1_epi16(1), k257 = _mm256_set1_epi16(257);
    const __m256i k255 = _mm256_set1_epi16(255), ones = _mm256_set1_epi32(-1);
    const __m256i amask = _mm256_set1_epi32(int(0xff000000u)), rgb = _mm256_set1_epi32(0x00ffffff);
    const short a16 = short(ta), r16 = short(tr), g16 = short(tg), b16 = short(tb);
    const __m256i t16 = _mm256_set_epi16(a16, r16, g16, b16, a16, r16, g16, b16, a16, r16, g16, b16, a16, r16, g16, b16);
    __m256i all8 = ones;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s;
        if (Identity) {
            s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        } else {
            const int* c = cols + i;
            // The eight pixels are fetched one by one through the column table, which may repeat
            // columns or run backwards for a mirrored picture.
            s = _mm256_setr_epi32(int(src[c[0]]), int(src[c[1]]), int(src[c[2]]), int(src[c[3]]), int(src[c[4]]),
                                  int(src[c[5]]), int(src[c[6]]), int(src[c[7]]));
        }
        if (Tinted) {
            __m256i lo = _mm256_mullo_epi16(_mm256_unpacklo_epi8(s, z), t16);
            __m256i hi = _mm256_mullo_epi16(_mm256_unpackhi_epi8(s, z), t16);
            lo = _mm256_mulhi_epu16(_mm256_add_epi16(lo, one), k257);
            hi = _mm256_mulhi_epu16(_mm256_add_epi16(hi, one), k257);
            s = _mm256_packus_epi16(lo, hi);
        }
        // Taken after the tint and before any skip, so that a see-through group also clears the
        // alpha bits and the row is not reported as opaque.
        all8 = _mm256_and_si256(all8, s);
        const __m256i a = _mm256_and_si256(s, amask);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, z)) == -1) continue;  // nothing to see
        uint32_t* d = row + i;
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, amask)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), s);
            continue;
        }
        // A mixed group over opaque pixels can be blended whole: a source alpha of 255 yields the
        // source exactly, and 0 yields the destination exactly, just as overPixel would.
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_or_si256(dv, rgb), ones)) == -1) {
            const __m256i slo = _mm256_unpacklo_epi8(s, z), shi = _mm256_unpackhi_epi8(s, z);
            const __m256i alo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(slo, 0xff), 0xff);
            const __m256i ahi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(shi, 0xff), 0xff);
            __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(slo, alo),
                                          _mm256_mullo_epi16(_mm256_unpacklo_epi8(dv, z), _mm256_sub_epi16(k255, alo)));
            __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(shi, ahi),
                                          _mm256_mullo_epi16(_mm256_unpackhi_epi8(dv, z), _mm256_sub_epi16(k255, ahi)));
            lo = _mm256_mulhi_epu16(_mm256_add_epi16(lo, one), k257);
            hi = _mm256_mulhi_epu16(_mm256_add_epi16(hi, one), k257);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_or_si256(_mm256_packus_epi16(lo, hi), amask));
            continue;
        }
        // Some destination pixel is see-through, so the tinted pixels are written out and blended
        // singly.
        alignas(32) uint32_t px[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(px), s);
        for (int k = 0; k < 8; ++k) overPixel(d[k], px[k]);
    }
    // Folds the eight lanes into the caller's running AND. If no group was processed the lanes are
    // still all ones and change nothing.
    alignas(32) uint32_t lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), all8);
    for (uint32_t l : lanes) all &= l;
    return i;
}
#endif

// One row of a blit: src is indexed by cols, or read in order when cols is null; the tint
// (when Tinted) multiplies each source pixel first. Returns whether every pixel came out
// opaque, so that a repeat of the same source row can be copied instead.
template <bool Identity, bool Tinted>
bool blitRow(uint32_t* row, const uint32_t* src, const int* cols, int n, uint32_t tr, uint32_t tg, uint32_t tb,
             uint32_t ta) {
    // Running AND of the source pixels after tinting. Its top byte stays 255 only if all their
    // alphas were 255; the colour bits carry no meaning.
    uint32_t all = 0xffffffffu;
    int i = 0;
#if defined(ZORV_RASTER_AVX2)
    if (kHasAvx2 && n >= 8) i = blitRowAvx2<Identity, Tinted>(row, src, cols, n, tr, tg, tb, ta, all);
#endif
#if defined(__SSE2__)
    const __m128i t16 = _mm_set_epi16(short(ta), short(tr), short(tg), short(tb), short(ta), short(tr), short(tg),
                                      short(tb));
    // Starts as all ones so that a row with no group of four leaves the result as it was.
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
        // The destination is partly see-through here, which over4 cannot handle.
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
    // When true, the result did not depend on what was under it, which is what lets drawBlit copy
    // the row for a repeat.
    return (all >> 24) == 255;
}
}  // namespace

// Rounds the edges rather than the size, so shapes sharing an edge meet without a gap or overlap.
// The width can vary by a pixel with position: edges 10.4 and 15.6 give 10..16, while 10.6 and
// 15.8 give 11..16.
SoftRaster::IRect SoftRaster::round(const RectF& r) {
    return {int(std::lround(r.x)), int(std::lround(r.y)), int(std::lround(r.right())), int(std::lround(r.bottom()))};
}

void SoftRaster::setTarget(Target t) {
    // A held clear or picture belongs to the old target and must land there before t_ changes.
    settle();
    t_ = t;
}

// No settle() is needed: a held clear ignores the clip, and a held picture carries the rectangle
// it was clipped to.
void SoftRaster::setClip(const RectF& clip) { clip_ = round(clip); }

// Bounding by the target as well as the clip is what keeps the row loops inside the buffer. With
// no overlap the result may be reversed, so callers test empty() before drawing.
SoftRaster::IRect SoftRaster::clipped(const IRect& r) const {
    IRect c{std::max({r.x0, clip_.x0, 0}), std::max({r.y0, clip_.y0, 0}), std::min({r.x1, clip_.x1, t_.width}),
            std::min({r.y1, clip_.y1, t_.height})};
    return c;
}

void SoftRaster::clear(Color c) {
    // Overwrites whatever was held, since that would be hidden anyway. The clear covers the whole
    // target regardless of the clip and replaces alpha too instead of blending.
    held_.kind = Held::Clear;
    held_.color = pack(c.a8(), c.r8(), c.g8(), c.b8());
}

void SoftRaster::settle() {
    // The held work is copied and cleared first, so it is done once. Without a target it is
    // dropped. Rows are handled separately because the stride may be larger than the width.
    const Held held = held_;
    held_.kind = Held::None;
    if (!t_.pixels) return;
    if (held.kind == Held::Clear)
        for (int y = 0; y < t_.height; ++y) std::fill_n(t_.pixels + size_t(y) * t_.stride, t_.width, held.color);
    else if (held.kind == Held::Image)
        drawBlit(held.blit);
}

void SoftRaster::fillRect(const RectF& rf, Color c) {
    IRect r = clipped(round(rf));
    // An invisible fill returns before settle(), so a held clear or picture can still be replaced
    // without being drawn.
    if (r.empty() || c.a8() == 0) return;
    settle();
    const uint32_t a = c.a8(), cr = c.r8(), cg = c.g8(), cb = c.b8();
    for (int y = r.y0; y < r.y1; ++y) blendSpan(t_.pixels + size_t(y) * t_.stride, r.x0, r.x1, cr, cg, cb, a);
}

void SoftRaster::fillGradient(const RectF& rf, Color top, Color bottom) {
    IRect full = round(rf);
    IRect r = clipped(full);
    if (r.empty()) return;
    settle();
    // One less than the row count, so the last row gets exactly the bottom colour: five rows give
    // 4, and the middle one t = 2 / 4 = 0.5. The minimum of 1 avoids dividing by zero for a single
    // row, which takes the top colour.
    const float h = float(std::max(1, full.y1 - full.y0 - 1));
    for (int y = r.y0; y < r.y1; ++y) {
        // Measured from the unclipped top, so redrawing only part of the gradient gives the same
        // colours as drawing all of it.
        float t = float(y - full.y0) / h;
        Color c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                top.a + (bottom.a - top.a) * t};
        blendSpan(t_.pixels + size_t(y) * t_.stride, r.x0, r.x1, c.r8(), c.g8(), c.b8(), c.a8());
    }
}

const SoftRaster::CornerMask& SoftRaster::cornerMask(int radius) {
    // Coverage of a quarter circle, r x r, for the top-left corner (centre at (r, r)).
    auto [it, fresh] = masks_.try_emplace(radius);
    // Built the first time a radius is asked for and kept after that; the key is the whole-pixel
    // radius, so callers must have limited it first.
    CornerMask& mask = it->second;
    if (!fresh) return mask;
    mask.coverage.resize(size_t(radius) * radius);
    mask.clear.resize(size_t(radius));
    mask.solid.resize(size_t(radius));
    for (int y = 0; y < radius; ++y) {
        uint8_t* m = mask.coverage.data() + size_t(y) * radius;
        for (int x = 0; x < radius; ++x) {
            // Distance from the pixel's centre to the circle's centre, turned into coverage over a
            // one-pixel edge. For radius 4 the top row comes out as 0, 51, 176, 246.
            float dx = float(radius) - (float(x) + 0.5f), dy = float(radius) - (float(y) + 0.5f);
            float cov = std::clamp(float(radius) - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            m[x] = uint8_t(cov * 255.0f + 0.5f);
        }
        // Splits the row in three: up to clear nothing is covered, from solid on all is covered,
        // and only what lies between needs blending by coverage. For radius 4, row 0 gives clear 1
        // and solid 4, row 3 gives 0 and 1.
        int clear = 0, solid = radius;
        while (clear < radius && m[clear] == 0) ++clear;
        while (solid > clear && m[solid - 1] == 255) --solid;
        mask.clear[size_t(y)] = clear;
        mask.solid[size_t(y)] = solid;
    }
    return mask;
}

namespace {
// A rounded rectangle's corner radius in whole pixels, as drawn.
int roundedRadius(const SoftRaster::IRect& full, float radius) {
    // At most half of each side, so opposite corners never overlap: a shape 9 pixels wide gets a
    // radius of 4 at most. A negative radius becomes 0.
    return std::max(0, std::min({int(std::lround(radius)), (full.x1 - full.x0) / 2, (full.y1 - full.y0) / 2}));
}
}  // namespace

void SoftRaster::fillRoundedRect(const RectF& rf, float radius, Color c) {
    IRect full = round(rf);
    int rad = roundedRadius(full, radius);
    // A radius that rounds to nothing needs no mask, so the shape is a plain rectangle.
    if (rad < 1) {
        fillRect(rf, c);
        return;
    }
    roundedRect(full, rad, c, nullptr, 0);
}

void SoftRaster::fillRoundedRectOutlined(const RectF& outer, float outerRadius, Color outlineColor, const RectF& inner,
                                         float innerRadius, Color fill) {
    const IRect of = round(outer), inr = round(inner);
    // Must be worked out just as fillRoundedRect does for the inner shape, or the part left out of
    // the outline would not match what the fill covers.
    const int innerRad = inr.empty() ? 0 : roundedRadius(inr, innerRadius);
    // Only an opaque fill hides the outline beneath it. A translucent one has to blend over it, so
    // then the outline is drawn in full.
    const bool hides = fill.a8() == 255 && !inr.empty();
    roundedRect(of, roundedRadius(of, outerRadius), outlineColor, hides ? &inr : nullptr, innerRad < 1 ? 0 : innerRad);
    if (!inner.empty()) fillRoundedRect(inner, innerRadius, fill);
}

// Expects rad to be limited already, as roundedRadius does. When hole is given, the caller must
// draw an opaque shape there straight afterwards, since the pixels skipped here keep their old
// contents.
void SoftRaster::roundedRect(const IRect& full, int rad, Color c, const IRect* hole, int holeRad) {
    IRect r = clipped(full);
    if (r.empty() || c.a8() == 0) return;
    settle();
    const int h = full.y1 - full.y0;
    const CornerMask* mask = rad > 0 ? &cornerMask(rad) : nullptr;
    const uint32_t a = c.a8(), cr = c.r8(), cg = c.g8(), cb = c.b8();
    // A plain stretch of the row, minus what the opaque shape drawn next covers completely
    // (its middle rows edge to edge, its corner rows between the corners).
    auto span = [&](uint32_t* row, int y, int x0, int x1) {
        // The row is drawn as the pieces left and right of the covered stretch. With a hole 10..50
        // and radius 5, a middle row skips 10..50 but a corner row only 15..45, because the curved
        // pixels of the inner shape blend with the outline.
        if (hole && y >= hole->y0 && y < hole->y1) {
            const bool middle = y >= hole->y0 + holeRad && y < hole->y1 - holeRad;
            const int hx0 = middle ? hole->x0 : hole->x0 + holeRad, hx1 = middle ? hole->x1 : hole->x1 - holeRad;
            if (hx0 < hx1) {
                blendSpan(row, x0, std::min(x1, hx0), cr, cg, cb, a);
                blendSpan(row, std::max(x0, hx1), x1, cr, cg, cb, a);
                return;
            }
        }
        blendSpan(row, x0, x1, cr, cg, cb, a);
    };
    for (int y = r.y0; y < r.y1; ++y) {
        uint32_t* row = t_.pixels + size_t(y) * t_.stride;
        int ly = y - full.y0;
        // With height 20 and radius 4, rows 0..3 use mask rows 0..3, rows 16..19 use 3..0, and
        // rows 4..15 give -1, a full-width run.
        int my = ly < rad ? ly : (ly >= h - rad ? h - 1 - ly : -1);  // mask row, mirrored at the bottom
        if (my < 0) {
            span(row, y, r.x0, r.x1);
            continue;
        }
        // Only the corners' edge pixels go through the mask; those fully inside join the
        // plain stretch between them, those fully outside are left alone.
        const uint8_t* m = mask->coverage.data() + size_t(my) * rad;
        const int clear = mask->clear[size_t(my)], solid = mask->solid[size_t(my)];
        // Column limits come from the full shape and are then cut to the clipped one, so clipping
        // never moves the curve.
        for (int x = std::max(r.x0, full.x0 + clear); x < std::min(r.x1, full.x0 + solid); ++x)
            blendPixel(row[x], cr, cg, cb, div255(uint32_t(m[x - full.x0]) * a));
        span(row, y, std::max(r.x0, full.x0 + solid), std::min(r.x1, full.x1 - solid));
        // The right corner reads the same mask row backwards, from the outer edge inwards.
        for (int x = std::max(r.x0, full.x1 - solid); x < std::min(r.x1, full.x1 - clear); ++x)
            blendPixel(row[x], cr, cg, cb, div255(uint32_t(m[full.x1 - 1 - x]) * a));
    }
}

// The part must lie inside the picture, as it is not checked here. Only a pointer to src is kept,
// so when the blit is held the picture must stay alive and unchanged until it is settled or
// replaced.
void SoftRaster::blit(const Picture& src, const IRect& part, RectF dst, Color tint) {
    Blit b;
    b.src = &src;
    b.part = part;
    b.tint = tint;
    b.mirrorX = dst.w < 0;
    b.mirrorY = dst.h < 0;
    // A negative size is turned into the same area with a positive one before rounding, and only
    // the flag remembers the flip: x 100 with width -40 covers 60..100.
    if (b.mirrorX) {
        dst.x += dst.w;
        dst.w = -dst.w;
    }
    if (b.mirrorY) {
        dst.y += dst.h;
        dst.h = -dst.h;
    }
    b.full = round(dst);
    b.r = clipped(b.full);
    if (b.r.empty() || part.empty() || b.full.empty() || tint.a8() == 0) return;
    // The pixel scan below runs only for a blit that fills the whole target at full tint alpha, as
    // only that could hide everything before it; the tint's colour does not matter.
    const bool coversAll = b.r.x0 == 0 && b.r.y0 == 0 && b.r.x1 == t_.width && b.r.y1 == t_.height;
    if (coversAll && tint.a8() == 255) {
        bool opaque = true;
        for (int y = part.y0; y < part.y1 && opaque; ++y) {
            const uint32_t* row = src.pixels().data() + size_t(y) * src.width();
            for (int x = part.x0; x < part.x1; ++x) opaque &= (row[x] >> 24) == 255;
        }
        if (opaque) {
            // Hides everything drawn so far: hold it back in case the next draw hides it too.
            held_.kind = Held::Image;
            held_.blit = b;
            return;
        }
    }
    // Whatever was held shows through or around this picture, so it has to be drawn first.
    settle();
    drawBlit(b);
}

void SoftRaster::drawBlit(const Blit& b) {
    const IRect& part = b.part;
    const IRect& full = b.full;
    const IRect& r = b.r;
    // Scaling uses the unclipped size, so a clipped redraw picks the same source pixels as a full
    // one. The early return in blit() keeps dw and dh from being zero.
    const int sw = part.x1 - part.x0, sh = part.y1 - part.y0;
    const int dw = full.x1 - full.x0, dh = full.y1 - full.y0;
    const uint32_t tr = b.tint.r8(), tg = b.tint.g8(), tb = b.tint.b8(), ta = b.tint.a8();
    // A white, opaque tint leaves pixels as they are, so the multiply is left out altogether.
    const bool plain = tr == 255 && tg == 255 && tb == 255 && ta == 255;
    const int n = r.x1 - r.x0;
    // Nearest source column per canvas column, worked out once per draw rather than per pixel.
    const bool identity = dw == sw && !b.mirrorX;
    // Identity concerns columns only: a picture at its own width may still be stretched or
    // mirrored vertically. A mirrored one needs the table even at equal width.
    if (!identity) {
        cols_.resize(size_t(n));
        for (int i = 0; i < n; ++i) {
            // Four source columns over eight canvas pixels: offset 5 takes 5 * 4 / 8 = 2. The
            // largest offset is dw - 1, so the result stays below sw.
            int sx = (r.x0 + i - full.x0) * sw / dw;
            if (b.mirrorX) sx = sw - 1 - sx;
            cols_[size_t(i)] = part.x0 + sx;
        }
    }
    const int* cols = identity ? nullptr : cols_.data();
    const uint32_t* sp = b.src->pixels().data();
    const int sstride = b.src->width();
    int prevSy = -1;
    bool prevOpaque = false;
    const uint32_t* prevRow = nullptr;
    for (int y = r.y0; y < r.y1; ++y) {
        int sy = (y - full.y0) * sh / dh;
        if (b.mirrorY) sy = sh - 1 - sy;
        uint32_t* row = t_.pixels + size_t(y) * t_.stride + r.x0;
        // Only an opaque result may be copied. With any transparency the row depends on what was
        // under it, which can differ from the row above.
        if (sy == prevSy && prevOpaque) {
            // Enlarged pictures repeat a source row; an opaque one comes out the same again.
            std::memcpy(row, prevRow, size_t(n) * sizeof(uint32_t));
            continue;
        }
        // Without a column table the pointer itself must skip the pixels clipped off at the left;
        // with one, cols already holds absolute columns.
        const uint32_t* srow = sp + size_t(part.y0 + sy) * sstride + (identity ? part.x0 + (r.x0 - full.x0) : 0);
        bool opaque;
        if (plain)
            opaque = identity ? blitRow<true, false>(row, srow, cols, n, tr, tg, tb, ta)
                              : blitRow<false, false>(row, srow, cols, n, tr, tg, tb, ta);
        else
            opaque = identity ? blitRow<true, true>(row, srow, cols, n, tr, tg, tb, ta)
                              : blitRow<false, true>(row, srow, cols, n, tr, tg, tb, ta);
        // Remembers the last row actually blitted; copied rows leave these as they are and keep
        // copying from it.
        prevSy = sy;
        prevOpaque = opaque;
        prevRow = row;
    }
}

void SoftRaster::triangle(const Vertex& va, const Vertex& vb, const Vertex& vc, const Picture* texture) {
    // Corners in 1/256 pixel: the edge tests are exact integers, so two triangles sharing
    // an edge neither overlap nor leave a gap.
    struct P {
        int64_t x, y;
    };
    auto fixed = [](const Vertex& v) { return P{int64_t(std::lround(v.x * 256.0f)), int64_t(std::lround(v.y * 256.0f))}; };
    const Vertex* v[3] = {&va, &vb, &vc};
    P p[3] = {fixed(va), fixed(vb), fixed(vc)};
    auto edge = [](P a, P b, int64_t x, int64_t y) { return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x); };
    // Twice the triangle's area, with the sign giving its direction. Zero means the corners lie on
    // one line and there is nothing to fill.
    int64_t area = edge(p[0], p[1], p[2].x, p[2].y);
    if (area == 0) return;
    // Brings the corners into one direction, so that inside means not negative for all three
    // edges. The vertices are swapped with the points so colours and texture coordinates stay with
    // their corners.
    if (area < 0) {
        std::swap(p[1], p[2]);
        std::swap(v[1], v[2]);
        area = -area;
    }
    // Plain division rounds towards zero, which would put -1 in pixel 0; this gives -1 and so
    // keeps the bounding box whole left of and above the origin.
    auto floorDiv = [](int64_t a) { return int(a >= 0 ? a / 256 : -((-a + 255) / 256)); };
    const int64_t minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
    const int64_t minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
    IRect r = clipped({floorDiv(minX), floorDiv(minY), floorDiv(maxX) + 1, floorDiv(maxY) + 1});
    if (r.empty()) return;
    settle();
    // Edge i is opposite corner i. Pixels exactly on a right or bottom edge belong to the neighbour.
    P from[3] = {p[1], p[2], p[0]}, to[3] = {p[2], p[0], p[1]};
    int64_t bias[3], stepX[3], stepY[3], rowStart[3];
    // Sampling happens at pixel centres, hence the half pixel of 128. The edge values are set up
    // for the first centre of the clipped box and only added to from there.
    const int64_t cx0 = int64_t(r.x0) * 256 + 128, cy0 = int64_t(r.y0) * 256 + 128;
    for (int i = 0; i < 3; ++i) {
        const int64_t dx = to[i].x - from[i].x, dy = to[i].y - from[i].y;
        // In this direction a left edge runs upwards and a top edge runs right. The others get a
        // bias of -1, so a centre exactly on them fails the test for >= 0 and goes to the
        // neighbouring triangle.
        const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
        bias[i] = topLeft ? 0 : -1;
        // How far the edge value moves when the point moves one pixel, 256 units, right or down.
        stepX[i] = -dy * 256;
        stepY[i] = dx * 256;
        rowStart[i] = edge(from[i], to[i], cx0, cy0) + bias[i];
    }
    auto channel = [](uint32_t c, int shift) { return float((c >> shift) & 255); };
    // One colour at all three corners lets whole rows go through blendSpan or blitRow.
    const bool flat = v[0]->color == v[1]->color && v[0]->color == v[2]->color;
    const float inv = 1.0f / float(area);
    // Weights of the corners change linearly across the canvas: attribute steps per pixel.
    auto gradient = [&](float a0, float a1, float a2, float& perX, float& perY, float& atStart) {
        perX = (a0 * float(stepX[0]) + a1 * float(stepX[1]) + a2 * float(stepX[2])) * inv;
        perY = (a0 * float(stepY[0]) + a1 * float(stepY[1]) + a2 * float(stepY[2])) * inv;
        // The bias only decides who owns an edge, so it is taken off before the values serve as
        // weights. The unbiased weights add up to area, and inv scales their sum to 1.
        atStart = (a0 * float(rowStart[0] - bias[0]) + a1 * float(rowStart[1] - bias[1]) +
                   a2 * float(rowStart[2] - bias[2])) * inv;
    };
    float attr[6][3];  // u, v, a, r, g, b: per x, per y, at the first pixel centre
    const float tw = texture ? float(texture->width()) : 0, th = texture ? float(texture->height()) : 0;
    gradient(v[0]->u * tw, v[1]->u * tw, v[2]->u * tw, attr[0][0], attr[0][1], attr[0][2]);
    gradient(v[0]->v * th, v[1]->v * th, v[2]->v * th, attr[1][0], attr[1][1], attr[1][2]);
    for (int k = 0; k < 4; ++k) {
        // Shifts 24, 16, 8 and 0 take alpha, red, green and blue, matching the order pack()
        // expects later.
        const int shift = 24 - 8 * k;
        gradient(channel(v[0]->color, shift), channel(v[1]->color, shift), channel(v[2]->color, shift), attr[2 + k][0],
                 attr[2 + k][1], attr[2 + k][2]);
    }
    const uint32_t fc = v[0]->color;
    const uint32_t* tex = texture ? texture->pixels().data() : nullptr;
    const int texW = texture ? texture->width() : 0, texH = texture ? texture->height() : 0;
    // Sized for the widest possible run, the clipped box, so no row can write past the end.
    if (tex && flat) texels_.resize(size_t(r.x1 - r.x0));
    for (int y = r.y0; y < r.y1; ++y) {
        const int64_t w0 = rowStart[0], w1 = rowStart[1], w2 = rowStart[2];
        // Advanced before the row can be skipped, otherwise the rows after an empty one would test
        // the wrong line.
        rowStart[0] += stepY[0];
        rowStart[1] += stepY[1];
        rowStart[2] += stepY[2];
        // The run of pixel centres inside all three edges, solved per edge.
        int lo = r.x0, hi = r.x1;
        for (int i = 0; i < 3 && lo < hi; ++i) {
            const int64_t w = i == 0 ? w0 : i == 1 ? w1 : w2, s = stepX[i];
            // w + s * k >= 0 for k = x - r.x0
            if (s == 0) {
                if (w < 0) hi = lo;
            } else if (s > 0) {
                // The first k that is not negative, rounding up: w = -500 and s = 200 give (500 +
                // 199) / 200 = 3, where the value is 100.
                if (w < 0) lo = std::max<int64_t>(lo, r.x0 + (-w + s - 1) / s);
            } else {
                // The end is one past the last k that is not negative: w = 500 and s = -200 give
                // 500 / 200 + 1 = 3, and at k = 3 the value would be -100. Already negative at the
                // start means it never gets inside.
                if (w < 0) hi = lo;
                else hi = int(std::min<int64_t>(hi, r.x0 + w / -s + 1));
            }
        }
        if (lo >= hi) continue;
        uint32_t* row = t_.pixels + size_t(y) * t_.stride;
        if (flat && !tex) {
            blendSpan(row, lo, hi, (fc >> 16) & 255, (fc >> 8) & 255, fc & 255, fc >> 24);
            continue;
        }
        const float dy = float(y - r.y0), dx = float(lo - r.x0);
        if (tex && flat) {
            // One colour: gather the row's texels (texel steps in 1/65536), then blend them like a blit row.
            constexpr double kOne = 65536.0;
            // Restarted from the gradients for each row and stepped in integers along it, so
            // rounding of the step does not build up from row to row.
            int64_t uf = std::llround(double(attr[0][2] + attr[0][0] * dx + attr[0][1] * dy) * kOne);
            int64_t vf = std::llround(double(attr[1][2] + attr[1][0] * dx + attr[1][1] * dy) * kOne);
            const int64_t du = std::llround(double(attr[0][0]) * kOne), dv = std::llround(double(attr[1][0]) * kOne);
            uint32_t* texels = texels_.data();
            const int n = hi - lo;
            for (int i = 0; i < n; ++i) {
                // The shift rounds down, and the clamp repeats the border texel for coordinates
                // outside the texture, including those that rounding pushes just over its edge.
                const int64_t tx = std::clamp<int64_t>(uf >> 16, 0, texW - 1);
                const int64_t ty = std::clamp<int64_t>(vf >> 16, 0, texH - 1);
                texels[i] = tex[size_t(ty) * size_t(texW) + size_t(tx)];
                uf += du;
                vf += dv;
            }
            // The gathered texels are already in canvas order, so blitRow reads them as an
            // identity row without a column table.
            if (fc == 0xffffffffu) blitRow<true, false>(row + lo, texels, nullptr, n, 255, 255, 255, 255);
            else blitRow<true, true>(row + lo, texels, nullptr, n, (fc >> 16) & 255, (fc >> 8) & 255, fc & 255, fc >> 24);
            continue;
        }
        float a[6];
        // Values at the first pixel inside the run, not at the left of the box; from there one
        // step per pixel is enough.
        for (int k = 0; k < 6; ++k) a[k] = attr[k][2] + attr[k][0] * dx + attr[k][1] * dy;
        for (int x = lo; x < hi; ++x) {
            uint32_t c = fc;
            if (!flat) {
                // Rounds to the nearest whole value; the clamp catches interpolation errors that
                // would land just below 0 or above 255 and spill into another channel in pack().
                auto to8 = [](float f) { return uint32_t(std::clamp(f + 0.5f, 0.0f, 255.0f)); };
                c = pack(to8(a[2]), to8(a[3]), to8(a[4]), to8(a[5]));
            }
            uint32_t s = c;
            if (tex) {
                const int tx = std::clamp(int(std::floor(a[0])), 0, texW - 1);
                const int ty = std::clamp(int(std::floor(a[1])), 0, texH - 1);
                s = tintPixel(tex[size_t(ty) * texW + tx], (c >> 16) & 255, (c >> 8) & 255, c & 255, c >> 24);
            }
            overPixel(row[x], s);
            for (int k = 0; k < 6; ++k) a[k] += attr[k][0];
        }
    }
}

}  // namespace engine
