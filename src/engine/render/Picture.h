#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/math/Color.h"

struct SDL_Surface;

namespace engine {

// How a shape is coloured: one colour, or a linear gradient between two points.
struct Paint {
    Color from = Color::white();
    Color to = Color::white();
    glm::vec2 start{0, 0}, end{0, 0};  // equal points: solid `from`

    static Paint solid(Color c) { return {c, c, {0, 0}, {0, 0}}; }
    // Top-to-bottom gradient over [y0, y1] (picture pixels, y down).
    static Paint vertical(Color top, Color bottom, float y0, float y1) { return {top, bottom, {0, y0}, {0, y1}}; }
    static Paint horizontal(Color left, Color right, float x0, float x1) { return {left, right, {x0, 0}, {x1, 0}}; }
    Color at(float x, float y) const;
};

// A signed distance to a shape's edge in pixels: negative inside.
using Shape = std::function<float(float x, float y)>;

namespace shapes {
Shape roundedRect(float x, float y, float w, float h, float radius);
Shape circle(float cx, float cy, float r);
Shape ellipse(float cx, float cy, float rx, float ry);
// Any simple polygon (either winding), points in picture pixels.
Shape polygon(std::vector<glm::vec2> points);
Shape unite(Shape a, Shape b);
Shape subtract(Shape a, Shape b);
Shape translate(Shape s, float dx, float dy);
}  // namespace shapes

// A straight-alpha RGBA picture in memory (top-left origin, y down) with
// antialiased painting, so content generators can make sprites without files.
class Picture {
public:
    Picture() = default;
    Picture(int w, int h, Color fill = Color::clear());

    int width() const { return w_; }
    int height() const { return h_; }
    bool empty() const { return w_ == 0 || h_ == 0; }

    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color c);
    // Source-over blend of c with the given coverage (0..1).
    void blend(int x, int y, Color c, float coverage = 1.0f);

    void clear(Color c = Color::clear());
    void fill(const Shape& shape, const Paint& paint);
    // A band of `width` pixels centred on the edge (inset < 0 moves it inside, > 0 outside).
    void stroke(const Shape& shape, float width, const Paint& paint, float inset = 0);
    // Fill with a solid outline drawn inside the shape's edge.
    void fillOutlined(const Shape& shape, const Paint& paint, float outline, Color outlineColor);
    void fillRoundedRect(float x, float y, float w, float h, float radius, const Paint& paint);
    void fillCircle(float cx, float cy, float r, const Paint& paint);
    void fillPolygon(const std::vector<glm::vec2>& points, const Paint& paint);
    // Composites another picture on top with its top-left at (x, y).
    void draw(const Picture& other, int x, int y, float opacity = 1.0f);

    // Packed ARGB8888 pixels, row by row.
    const std::vector<uint32_t>& pixels() const { return px_; }
    std::vector<uint32_t>& pixels() { return px_; }

    // A new surface with a copy of the pixels (caller frees it).
    SDL_Surface* toSurface() const;
    static Picture fromSurface(SDL_Surface* surface);
    bool savePng(const std::string& path) const;
    static Picture loadPng(const std::string& path);

private:
    void coverShape(const Shape& shape, const Paint& paint, const std::function<float(float)>& coverage);
    int w_ = 0, h_ = 0;
    std::vector<uint32_t> px_;
};

}  // namespace engine
