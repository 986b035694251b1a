/*
 * Paints antialiased pictures on the CPU and moves them to and from SDL surfaces and PNG files. A
 * shape is a function giving the distance to its edge; coverShape() asks it at the centre of each
 * pixel, turns the distance into coverage and blends the paint's colour with that weight. Pixels
 * are stored as packed words in SDL's ARGB8888 layout, so rows can be copied to a surface
 * unchanged.
 */
#include "engine/render/Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"

namespace engine {

namespace {
uint32_t pack(Color c) {
    // Adding a half rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128.
    auto to8 = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return (to8(c.a) << 24) | (to8(c.r) << 16) | (to8(c.g) << 8) | to8(c.b);
}
Color unpack(uint32_t p) {
    return Color::rgb8(int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255), int(p >> 24));
}
float lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

Color Paint::at(float x, float y) const {
    glm::vec2 d = end - start;
    float len2 = d.x * d.x + d.y * d.y;
    if (len2 <= 0) return from;
    // Projects the point onto the line from start to end. With a vertical gradient from y 0 to
    // 100, y 25 gives t = 0.25, and points beyond either end take that end's colour.
    float t = std::clamp(((x - start.x) * d.x + (y - start.y) * d.y) / len2, 0.0f, 1.0f);
    return {lerp(from.r, to.r, t), lerp(from.g, to.g, t), lerp(from.b, to.b, t), lerp(from.a, to.a, t)};
}

namespace shapes {
Shape roundedRect(float x, float y, float w, float h, float radius) {
    float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    // hx and hy are the half sizes of the box left after taking the radius off; the distance to
    // that box minus r rounds the corners. For a 100 by 40 box at the origin with radius 10, hx is
    // 40, and the point (100, 20) gives 10 - 10 = 0, exactly on the edge.
    float cx = x + w * 0.5f, cy = y + h * 0.5f, hx = w * 0.5f - r, hy = h * 0.5f - r;
    return [=](float px, float py) {
        float qx = std::abs(px - cx) - hx, qy = std::abs(py - cy) - hy;
        float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
    };
}
Shape circle(float cx, float cy, float r) {
    return [=](float px, float py) { return std::hypot(px - cx, py - cy) - r; };
}
Shape ellipse(float cx, float cy, float rx, float ry) {
    // Scaled circle distance: exact enough for antialiasing at these sizes.
    float k = std::min(rx, ry);
    return [=](float px, float py) {
        float dx = (px - cx) / rx, dy = (py - cy) / ry;
        return (std::sqrt(dx * dx + dy * dy) - 1.0f) * k;
    };
}
Shape polygon(std::vector<glm::vec2> pts) {
    return [pts = std::move(pts)](float px, float py) {
        // Fewer than three points enclose nothing: a huge distance leaves the picture untouched.
        if (pts.size() < 3) return 1e9f;
        float best = 1e18f;
        bool inside = false;
        // j trails i by one, so the first edge joins the last point to the first.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            glm::vec2 a = pts[j], b = pts[i];
            glm::vec2 e = b - a, w{px - a.x, py - a.y};
            float len2 = e.x * e.x + e.y * e.y;
            float t = len2 > 0 ? std::clamp((w.x * e.x + w.y * e.y) / len2, 0.0f, 1.0f) : 0.0f;
            float dx = w.x - e.x * t, dy = w.y - e.y * t;
            best = std::min(best, dx * dx + dy * dy);
            // Counts the edges crossed by a ray to the right; an odd count means inside. A
            // horizontal edge fails the first test, so the division never has a zero height.
            if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        float d = std::sqrt(best);
        return inside ? -d : d;
    };
}
Shape unite(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Shape subtract(Shape a, Shape b) {
    // Negating b swaps its inside and outside, so the larger distance is negative just where a
    // point is in a and out of b.
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Shape translate(Shape s, float dx, float dy) {
    return [s = std::move(s), dx, dy](float x, float y) { return s(x - dx, y - dy); };
}
}  // namespace shapes

// Members are initialised in the order they are declared, so px_ is sized from the clamped width
// and height.
Picture::Picture(int w, int h, Color fill) : w_(std::max(w, 0)), h_(std::max(h, 0)), px_(size_t(w_) * h_, pack(fill)) {}

Color Picture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return Color::clear();
    return unpack(px_[size_t(y) * w_ + x]);
}

void Picture::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    px_[size_t(y) * w_ + x] = pack(c);
}

void Picture::blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (sa <= 0) return;
    uint32_t& p = px_[size_t(y) * w_ + x];
    Color d = unpack(p);
    float oa = sa + d.a * (1 - sa);
    if (oa <= 0) {
        p = 0;
        return;
    }
    // Colours are not premultiplied, so the weighted sum is divided by the new alpha. White at
    // half coverage over a clear pixel gives 1 * 0.5 / 0.5 = 1: still white, at alpha 0.5, not
    // grey.
    auto mix = [&](float s, float dc) { return (s * sa + dc * d.a * (1 - sa)) / oa; };
    p = pack({mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), oa});
}

void Picture::clear(Color c) { std::fill(px_.begin(), px_.end(), pack(c)); }

void Picture::coverShape(const Shape& shape, const Paint& paint, const std::function<float(float)>& coverage) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            float c = coverage(shape(fx, fy));
            if (c > 0) blend(x, y, paint.at(fx, fy), c);
        }
}

void Picture::fill(const Shape& shape, const Paint& paint) {
    // A pixel centre on the edge gets half coverage; full and none are reached half a pixel to
    // either side.
    coverShape(shape, paint, [](float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); });
}

void Picture::stroke(const Shape& shape, float width, const Paint& paint, float inset) {
    float half = width * 0.5f;
    // The distance is measured from the middle of the band: at width 4 and inset 0, a centre 2
    // pixels from the edge gets 0.5 and one 2.5 away gets nothing.
    coverShape(shape, paint, [=](float d) { return std::clamp(0.5f - (std::abs(d - inset) - half), 0.0f, 1.0f); });
}

void Picture::fillOutlined(const Shape& shape, const Paint& paint, float outline, Color outlineColor) {
    fill(shape, paint);
    // An outline of 4 is centred 2 pixels inside, so it covers distances -4 to 0 and does not
    // widen the shape.
    if (outline > 0) stroke(shape, outline, Paint::solid(outlineColor), -outline * 0.5f);
}

void Picture::fillRoundedRect(float x, float y, float w, float h, float radius, const Paint& paint) {
    fill(shapes::roundedRect(x, y, w, h, radius), paint);
}

void Picture::fillCircle(float cx, float cy, float r, const Paint& paint) { fill(shapes::circle(cx, cy, r), paint); }

void Picture::fillPolygon(const std::vector<glm::vec2>& points, const Paint& paint) {
    fill(shapes::polygon(points), paint);
}

void Picture::draw(const Picture& other, int ox, int oy, float opacity) {
    for (int y = 0; y < other.h_; ++y)
        for (int x = 0; x < other.w_; ++x) {
            uint32_t p = other.px_[size_t(y) * other.w_ + x];
            if ((p >> 24) == 0) continue;
            // blend() drops pixels that fall outside, so the other picture may hang over any side.
            blend(ox + x, oy + y, unpack(p), opacity);
        }
}

SDL_Surface* Picture::toSurface() const {
    // An empty picture still gives a surface, one clear pixel at the least in each direction.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(w_, 1), std::max(h_, 1), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    if (empty()) {
        SDL_FillRect(s, nullptr, 0);
        return s;
    }
    // Copied by rows because a surface's pitch may be wider than its pixels.
    for (int y = 0; y < h_; ++y)
        std::copy_n(px_.data() + size_t(y) * w_, w_,
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch));
    return s;
}

Picture Picture::fromSurface(SDL_Surface* surface) {
    if (!surface) return {};
    // The converted copy is freed below; the caller keeps ownership of the surface passed in.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s) return {};
    Picture p(s->w, s->h);
    for (int y = 0; y < s->h; ++y)
        std::copy_n(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch),
                    s->w, p.px_.data() + size_t(y) * s->w);
    SDL_FreeSurface(s);
    return p;
}

bool Picture::savePng(const std::string& path) const {
    SDL_Surface* s = toSurface();
    bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::error("could not write " + path + ": " + SDL_GetError());
    if (s) SDL_FreeSurface(s);
    return ok;
}

Picture Picture::loadPng(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return {};
    Picture p = fromSurface(s);
    SDL_FreeSurface(s);
    return p;
}

}  // namespace engine
