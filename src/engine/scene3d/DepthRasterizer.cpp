/*
 * Turns canvas triangles into rows of pixels, where the larger 1/depth wins. forEachSpan does the
 * geometry: it orders the corners, walks the rows inside the clip and hands each run of covered
 * pixels, with its depth cells and the 1/depth at its first pixel, to a lambda from fill, blend or
 * texture. The lambdas differ in how they colour a pixel and whether they store depth. Later calls
 * are tested against the depth that fill left, and texture stores none of its own, so call order
 * decides what hides what.
 */
#include "engine/scene3d/DepthRasterizer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Picture.h"

namespace engine {

namespace {

// A value interpolated linearly over the screen: f(x, y) = f0 + dx (x - x0) + dy (y - y0).
struct Plane {
    float f0 = 0, dx = 0, dy = 0;
    float at(float x, float y, float x0, float y0) const { return f0 + dx * (x - x0) + dy * (y - y0); }
};

// Solves the two edge equations for the slopes. invDet is 1 / (ex1 * ey2 - ex2 * ey1), so the
// caller must rule out a flat triangle first. Corners (0,0), (4,0), (0,2) with values 0, 8, 2 have
// determinant 8 and give dx = 16 / 8 = 2 and dy = 8 / 8 = 1.
Plane planeOf(const DepthTriangle& t, const float* f, float invDet) {
    float ex1 = t.x[1] - t.x[0], ey1 = t.y[1] - t.y[0], ex2 = t.x[2] - t.x[0], ey2 = t.y[2] - t.y[0];
    float df1 = f[1] - f[0], df2 = f[2] - f[0];
    return {f[0], (df1 * ey2 - df2 * ey1) * invDet, (df2 * ex1 - df1 * ex2) * invDet};
}

// Source-over of a straight-alpha colour (alpha as 0..256) onto an opaque pixel.
inline uint32_t overOpaque(uint32_t d, uint32_t srcRB, uint32_t srcG, uint32_t inv) {
    // The source weight and inv add up to 256, so a channel sum is at most 255 * 256 = 65280 and
    // cannot carry into the channel 16 bits above.
    uint32_t rb = ((srcRB + (d & 0x00ff00ffu) * inv) >> 8) & 0x00ff00ffu;
    uint32_t g = ((srcG + (d & 0x0000ff00u) * inv) >> 8) & 0x0000ff00u;
    return 0xff000000u | rb | g;
}

// Source-over onto a pixel that may itself be see-through (straight alpha both sides).
inline uint32_t overAny(uint32_t d, uint32_t s) {
    uint32_t sa = s >> 24, da = d >> 24;
    if (da == 255) {
        // Stretches 0..255 to 0..256 so that full alpha leaves an inverse of 0 and replaces the
        // pixel exactly: 127 stays 127, 128 becomes 129, 255 becomes 256.
        uint32_t a = sa + (sa >> 7);
        return overOpaque(d, (((s >> 16) & 0xffu) << 16 | (s & 0xffu)) * a, (s & 0xff00u) * a, 256 - a);
    }
    // The destination counts only through what the source leaves uncovered: half over half gives
    // 0.5 + 0.5 * 0.5 = 0.75. Dividing by that sum in mix turns the weighted colours back into
    // straight alpha.
    float fs = float(sa) / 255.0f, fd = float(da) / 255.0f * (1.0f - fs);
    float outA = fs + fd;
    if (outA <= 0) return 0;
    auto mix = [&](int shift) {
        float c = (float((s >> shift) & 0xffu) * fs + float((d >> shift) & 0xffu) * fd) / outA;
        return uint32_t(std::clamp(c + 0.5f, 0.0f, 255.0f)) << shift;
    };
    return uint32_t(outA * 255.0f + 0.5f) << 24 | mix(16) | mix(8) | mix(0);
}

}  // namespace

template <class SpanFn>
void DepthRasterizer::forEachSpan(const DepthTriangle& t, SpanFn&& span) const {
    // std::clamp passes NaN through and converting NaN to int is undefined, so one bad corner
    // drops the whole triangle.
    for (int i = 0; i < 3; ++i)
        if (!(std::isfinite(t.x[i]) && std::isfinite(t.y[i]) && std::isfinite(t.w[i]))) return;
    // Corners by y: a on top.
    int ia = 0, ib = 1, ic = 2;
    // Only indices are sorted. det and planeOf keep using the corners in their given order and so
    // agree on the sign.
    if (t.y[ib] < t.y[ia]) std::swap(ia, ib);
    if (t.y[ic] < t.y[ia]) std::swap(ia, ic);
    if (t.y[ic] < t.y[ib]) std::swap(ib, ic);
    const float ax = t.x[ia], ay = t.y[ia], bx = t.x[ib], by = t.y[ib], cx = t.x[ic], cy = t.y[ic];
    if (cy <= ay) return;
    // Twice the signed area. Either sign is accepted, so both windings are filled; near zero the
    // slopes would blow up.
    const float det = (t.x[1] - t.x[0]) * (t.y[2] - t.y[0]) - (t.x[2] - t.x[0]) * (t.y[1] - t.y[0]);
    if (std::abs(det) < 1e-6f) return;
    const float invDet = 1.0f / det;
    const Plane w = planeOf(t, t.w, invDet);
    const int clipTop = clip_.y, clipBottom = clip_.y + clip_.h;
    const int clipLeft = clip_.x, clipRight = clip_.x + clip_.w;
    // Rows whose centre lies in [a.y, c.y), clamped as floats first: a corner near the
    // camera plane may project very far away.
    auto clampF = [](float v, int lo, int hi) { return std::clamp(v, float(lo), float(hi)); };
    // With ay = 2.3 and cy = 5.5 inside the clip this gives rows 2 to 4. The centre at 5.5 lies
    // exactly on the lower end and is left to the triangle below.
    const int y0 = int(std::ceil(clampF(ay - 0.5f, clipTop, clipBottom)));
    const int y1 = int(std::ceil(clampF(cy - 0.5f, clipTop, clipBottom)));
    if (y1 <= y0) return;
    const float longSlope = (cx - ax) / (cy - ay);
    // A flat top or bottom has no rows in that half, so the zero slope only avoids the division.
    const float topSlope = by > ay ? (bx - ax) / (by - ay) : 0.0f;
    const float bottomSlope = cy > by ? (cx - bx) / (cy - by) : 0.0f;
    // The sign tells on which side of the long edge a-c the middle corner lies. For a (0,0), b
    // (3,2), c (0,4) it is 12, so b is to the right and the long edge bounds the left.
    const bool longOnLeft = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax) > 0;
    const float x0v = t.x[0], y0v = t.y[0];
    for (int y = y0; y < y1; ++y) {
        const float yc = float(y) + 0.5f;
        // Both edges are computed afresh from the row centre, so rounding does not build up and a
        // clipped top needs no catching up.
        const float xLong = ax + (yc - ay) * longSlope;
        const float xShort = yc < by ? ax + (yc - ay) * topSlope : bx + (yc - by) * bottomSlope;
        const float xl = longOnLeft ? xLong : xShort;
        const float xr = longOnLeft ? xShort : xLong;
        const int x0 = int(std::ceil(clampF(xl - 0.5f, clipLeft, clipRight)));
        const int x1 = int(std::ceil(clampF(xr - 0.5f, clipLeft, clipRight)));
        if (x1 <= x0) continue;
        const float w0 = w.at(float(x0) + 0.5f, yc, x0v, y0v);
        // Pixels are addressed by canvas position and depth by position within the clip, so the
        // clip must lie inside the pixel buffer.
        span(pixels_ + size_t(y) * size_t(stride_) + size_t(x0),
             depth_ + size_t(y - clip_.y) * size_t(clip_.w) + size_t(x0 - clip_.x), x1 - x0, w0, w.dx, x0, yc);
    }
}

void DepthRasterizer::fill(const DepthTriangle& t, uint32_t argb) const {
    const uint32_t color = argb | 0xff000000u;
    forEachSpan(t, [color](uint32_t* px, float* depth, int n, float w0, float dw, int, float) {
        // Branch-free so the compiler can do several pixels at once.
        for (int i = 0; i < n; ++i) {
            const float w = w0 + dw * float(i);
            const float old = depth[i];
            // On a tie the earlier pixel stays. blend and texture let ties through, so they can
            // colour a surface that fill has already drawn at the same depth.
            const bool nearer = w > old;
            depth[i] = nearer ? w : old;
            px[i] = nearer ? color : px[i];
        }
    });
}

void DepthRasterizer::blend(const DepthTriangle& t, uint32_t argb, bool writeDepth) const {
    const uint32_t sa = argb >> 24;
    // Fully transparent colour leaves before the depth is touched, even with writeDepth set.
    if (sa == 0) return;
    if (!opaqueTarget) {
        forEachSpan(t, [argb, writeDepth](uint32_t* px, float* depth, int n, float w0, float dw, int, float) {
            for (int i = 0; i < n; ++i) {
                const float w = w0 + dw * float(i);
                if (w < depth[i]) continue;
                px[i] = overAny(px[i], argb);
                if (writeDepth) depth[i] = w;
            }
        });
        return;
    }
    // Red and blue share one multiply (8.8 fixed point per channel), green takes another.
    const uint32_t alpha = sa + (sa >> 7);  // 0..256
    const uint32_t inv = 256 - alpha;
    const uint32_t srcRB = (argb & 0x00ff00ffu) * alpha;
    const uint32_t srcG = (argb & 0x0000ff00u) * alpha;
    forEachSpan(t, [=](uint32_t* px, float* depth, int n, float w0, float dw, int, float) {
        for (int i = 0; i < n; ++i) {
            const float w = w0 + dw * float(i);
            if (w < depth[i]) continue;
            px[i] = overOpaque(px[i], srcRB, srcG, inv);
            if (writeDepth) depth[i] = w;
        }
    });
}

void DepthRasterizer::texture(const DepthTriangle& t, const Picture& picture, uint32_t tint) const {
    const int tw = picture.width(), th = picture.height();
    if (tw <= 0 || th <= 0 || (tint >> 24) == 0) return;
    // The texel slopes need 1 / det before forEachSpan makes its own check, so the same limit is
    // applied here.
    const float det = (t.x[1] - t.x[0]) * (t.y[2] - t.y[0]) - (t.x[2] - t.x[0]) * (t.y[1] - t.y[0]);
    if (std::abs(det) < 1e-6f) return;
    // Texel coordinates straight across the screen, as the triangles are small (decals, numbers).
    float us[3], vs[3];
    for (int i = 0; i < 3; ++i) {
        us[i] = t.u[i] * float(tw);
        vs[i] = t.v[i] * float(th);
    }
    const Plane u = planeOf(t, us, 1.0f / det), v = planeOf(t, vs, 1.0f / det);
    const uint32_t* tex = picture.pixels().data();
    // One is added so that a full channel multiplies by 256 and the shift by 8 returns the texel
    // unchanged; a tint of 128 takes 255 to 255 * 129 >> 8 = 128.
    const uint32_t ta = (tint >> 24) + 1, tr = ((tint >> 16) & 0xffu) + 1, tg = ((tint >> 8) & 0xffu) + 1,
                   tb = (tint & 0xffu) + 1;
    const bool plainTint = tint == 0xffffffffu;
    const float x0v = t.x[0], y0v = t.y[0];
    const bool opaque = opaqueTarget;
    forEachSpan(t, [&](uint32_t* px, float* depth, int n, float w0, float dw, int x0, float yc) {
        float uu = u.at(float(x0) + 0.5f, yc, x0v, y0v), vv = v.at(float(x0) + 0.5f, yc, x0v, y0v);
        for (int i = 0; i < n; ++i, uu += u.dx, vv += v.dx) {
            if (w0 + dw * float(i) < depth[i]) continue;
            // A coordinate of exactly 1 would land one texel past the end; clamping repeats the
            // border texel instead.
            const int tx = std::clamp(int(uu), 0, tw - 1), ty = std::clamp(int(vv), 0, th - 1);
            uint32_t s = tex[size_t(ty) * size_t(tw) + size_t(tx)];
            if (!plainTint)
                s = ((((s >> 24) * ta) >> 8) << 24) | (((((s >> 16) & 0xffu) * tr) >> 8) << 16) |
                    (((((s >> 8) & 0xffu) * tg) >> 8) << 8) | (((s & 0xffu) * tb) >> 8);
            const uint32_t sa = s >> 24;
            if (sa == 0) continue;
            if (!opaque) {
                px[i] = overAny(px[i], s);
            } else if (sa == 255) {
                px[i] = s;
            } else {
                const uint32_t a = sa + (sa >> 7);
                px[i] = overOpaque(px[i], (s & 0x00ff00ffu) * a, (s & 0x0000ff00u) * a, 256 - a);
            }
        }
    });
}

}  // namespace engine
