#include "engine/scene3d/SpanRasterizer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// x where the edge from p (upper) to q (lower) crosses the row centre y.
inline float edgeX(const SDL_FPoint& p, const SDL_FPoint& q, float y) {
    float dy = q.y - p.y;
    return dy != 0 ? p.x + (q.x - p.x) * (y - p.y) / dy : p.x;
}

}  // namespace

template <class SpanFn>
void SpanRasterizer::forEachSpan(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SpanFn&& span) const {
    if (!(std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y) &&
          std::isfinite(c.x) && std::isfinite(c.y)))
        return;
    // Sort by y: a on top.
    if (b.y < a.y) std::swap(a, b);
    if (c.y < a.y) std::swap(a, c);
    if (c.y < b.y) std::swap(b, c);
    if (c.y <= a.y) return;
    const int clipTop = clip_.y, clipBottom = clip_.y + clip_.h;
    const int clipLeft = clip_.x, clipRight = clip_.x + clip_.w;
    // Rows whose centre y + 0.5 lies in [a.y, c.y).
    // Clamped as floats first: a point near the camera plane may project far away.
    auto clampF = [](float v, int lo, int hi) { return std::clamp(v, float(lo), float(hi)); };
    int y0 = int(std::ceil(clampF(a.y - 0.5f, clipTop, clipBottom)));
    int y1 = int(std::ceil(clampF(c.y - 0.5f, clipTop, clipBottom)));
    // Which side the long edge a-c is on decides left and right.
    float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    const bool longOnLeft = cross > 0;
    for (int y = y0; y < y1; ++y) {
        float yc = float(y) + 0.5f;
        float xLong = edgeX(a, c, yc);
        float xShort = yc < b.y ? edgeX(a, b, yc) : edgeX(b, c, yc);
        float xl = longOnLeft ? xLong : xShort;
        float xr = longOnLeft ? xShort : xLong;
        int x0 = int(std::ceil(clampF(xl - 0.5f, clipLeft, clipRight)));
        int x1 = int(std::ceil(clampF(xr - 0.5f, clipLeft, clipRight)));
        if (x1 > x0) span(pixels_ + size_t(y) * size_t(pitch_) + size_t(x0), x1 - x0);
    }
}

void SpanRasterizer::fillTriangle(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, uint32_t color) const {
    forEachSpan(a, b, c, [color](uint32_t* row, int n) { std::fill_n(row, size_t(n), color); });
}

void SpanRasterizer::blendTriangle(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_Color color) const {
    if (color.a == 0) return;
    // Red and blue share one multiply (8.8 fixed point per channel), green takes another.
    const uint32_t alpha = color.a + (color.a >> 7);  // 0..256
    const uint32_t inv = 256 - alpha;
    const uint32_t srcRB = ((uint32_t(color.r) << 16) | color.b) * alpha;
    const uint32_t srcG = (uint32_t(color.g) << 8) * alpha;
    const uint32_t srcA = uint32_t(color.a) << 24;
    forEachSpan(a, b, c, [=](uint32_t* row, int n) {
        for (int i = 0; i < n; ++i) {
            uint32_t d = row[i];
            uint32_t rb = ((srcRB + (d & 0x00ff00ffu) * inv) >> 8) & 0x00ff00ffu;
            uint32_t g = ((srcG + (d & 0x0000ff00u) * inv) >> 8) & 0x0000ff00u;
            // The canvas is opaque where the 3D view draws; keep the larger coverage.
            uint32_t outA = std::max(d & 0xff000000u, srcA);
            row[i] = outA | rb | g;
        }
    });
}

}  // namespace engine
