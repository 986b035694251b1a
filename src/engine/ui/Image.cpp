/*
 * Draws a rect as a sprite, a gradient or a flat rounded fill, whole or cut down to a fraction.
 * draw picks the path: a partial radial fill goes to drawRadial, which builds a triangle fan; a
 * rotated rect becomes a single quad; an unrotated one goes to the sprite, gradient or
 * rounded-fill call, in that order of preference. Horizontal and vertical fills crop the rect and
 * the picture by the same fraction, so the picture is cut and not squeezed. Sprite lookups while
 * drawing go through resolve, which keeps the last result.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpritePainters.h"

ZORV_REGISTER_COMPONENT(engine::Image)

namespace engine {

void Image::readFields(const FieldReader& r) {
    readGraphicFields(r);
    r.get("sprite", sprite_);
    r.get("radius", radius_);
    r.get("outline", outline_);
    r.get("outlineColor", outlineColor_);
    std::string method;
    if (r.get("fillMethod", method)) {
        if (method == "none") fillMethod_ = FillMethod::None;
        else if (method == "horizontal") fillMethod_ = FillMethod::Horizontal;
        else if (method == "vertical") fillMethod_ = FillMethod::Vertical;
        else if (method == "radial") fillMethod_ = FillMethod::Radial360;
        else r.fail("fillMethod", "expected none, horizontal, vertical or radial");
    }
    if (const nlohmann::json* o = r.raw("fillOrigin")) {
        static const char* names[] = {"left", "right", "bottom", "top"};
        if (o->is_number_integer()) fillOrigin_ = o->get<int>();
        else if (o->is_string()) {
            // Named origins: left/right for horizontal, bottom/top for vertical, top/right/bottom/left for radial.
            std::string n = o->get<std::string>();
            // The number behind a name depends on the method, so fillMethod has to be read first:
            // "top" is 0 for radial but 1 for vertical.
            if (fillMethod_ == FillMethod::Radial360) {
                fillOrigin_ = n == "top" ? 0 : n == "right" ? 1 : n == "bottom" ? 2 : n == "left" ? 3 : -1;
            } else {
                fillOrigin_ = -1;
                // The names stand in pairs, so i % 2 gives 0 for left and bottom, 1 for right and
                // top.
                for (int i = 0; i < 4; ++i)
                    if (n == names[i]) fillOrigin_ = i % 2;
            }
            if (fillOrigin_ < 0) r.fail("fillOrigin", "unknown origin '" + n + "'");
        } else {
            r.fail("fillOrigin", "expected a number or a side");
        }
    }
    float amount = fillAmount_;
    // Goes through the setter so that the value is clamped to 0..1.
    if (r.get("fillAmount", amount)) setFillAmount(amount);
    r.get("fillClockwise", fillClockwise_);
    r.get("nativeSize", nativeSizeOnAwake_);
    if (const nlohmann::json* g = r.raw("gradient")) {
        Color top, bottom;
        if (g->is_array() && g->size() == 2 && engine::FieldReader::toColor((*g)[0], top) &&
            engine::FieldReader::toColor((*g)[1], bottom))
            setGradient(top, bottom);
        else
            r.fail("gradient", "expected [top colour, bottom colour]");
    }
}

void Image::Awake() {
    // Reading the fields only records the wish; the rect is resized here.
    if (nativeSizeOnAwake_) SetNativeSize();
}

void Image::setSprite(std::string path) {
    if (path == sprite_) return;
    sprite_ = std::move(path);
    cached_ = nullptr;
    cachedFor_ = nullptr;
}

void Image::setFillAmount(float f) { fillAmount_ = std::clamp(f, 0.0f, 1.0f); }

const Sprite* Image::resolve(Renderer* r) {
    if (sprite_.empty() || !r) return nullptr;
    // The cache is keyed on the renderer, not on the result, so a lookup that gave null is not
    // repeated every frame either.
    if (cachedFor_ != r) {
        cached_ = r->sprite(sprite_);
        cachedFor_ = r;
    }
    return cached_;
}

glm::vec2 Image::nativeSize() const {
    if (sprite_.empty()) return {0, 0};
    if (Renderer* r = Renderer::current())
        if (const Sprite* s = r->sprite(sprite_)) return {float(s->width), float(s->height)};
    // No renderer yet: paint or load the picture just to learn its size.
    Picture p = SpritePainters::has(sprite_) ? SpritePainters::paint(sprite_) : Picture{};
    return {float(p.width()), float(p.height())};
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    glm::vec2 n = nativeSize();
    if (!rt || n.x <= 0) return;
    // Only the size: anchors stay, so on stretched anchors the delta is what adds up to it.
    RectTransform::Rect pr = rt->parentRect();
    // The part of the size that comes from the anchors. With a parent 400 wide, anchors from 0 to
    // 1 and a sprite 100 wide, the delta becomes 100 - 400 = -300.
    glm::vec2 anchorSize = (rt->anchorMax() - rt->anchorMin()) * glm::vec2(pr.width, pr.height);
    rt->setSizeDelta(n - anchorSize);
}

void Image::drawRadial(UIDrawContext& ctx, Color c, const Sprite* s) {
    glm::vec2 k[4];
    canvasCorners(ctx, k);  // bl, tl, tr, br
    const glm::vec2 tl = k[1], tr = k[2], bl = k[0];
    auto at = [&](glm::vec2 uv) { return tl + (tr - tl) * uv.x + (bl - tl) * uv.y; };
    // Angles in degrees, clockwise from up, on the picture (v down).
    const float start = 90.0f * float(fillOrigin_ & 3);
    // Negative when counterclockwise: origin 1 at amount 0.25 starts at 90 and sweeps -90, which
    // covers the upper right quarter.
    const float sweep = 360.0f * fillAmount_ * (fillClockwise_ ? 1.0f : -1.0f);
    std::vector<float> angles;
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) angles.push_back(start + sweep * float(i) / steps);
    // The corners of the picture must be points of the fan, or the straight edge between two steps
    // would cut them off. The start lies in 0..270 and the sweep is up to a turn either way, so
    // each corner is also tried one turn earlier and later.
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f})
        for (int turn = -1; turn <= 1; ++turn) {
            float a = corner + 360.0f * float(turn);
            float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
            if (a > lo && a < hi) angles.push_back(a);
        }
    // The corners were appended last and a negative sweep runs downwards; the fan joins
    // neighbours, so the angles must be in order.
    std::sort(angles.begin(), angles.end());
    auto edge = [](float deg) {
        float rad = deg * 3.14159265f / 180.0f;
        glm::vec2 d{std::sin(rad), -std::cos(rad)};
        // Stretches the direction until its longer component is 0.5, which puts the point on the
        // border of the unit square: 45 degrees gives (1, 0), the upper right corner.
        float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
        return glm::vec2(0.5f, 0.5f) + d * t;
    };
    const Color vc = c;
    std::vector<Vertex2D> v;
    v.push_back({at({0.5f, 0.5f}), vc, {0.5f, 0.5f}});
    for (float a : angles) {
        glm::vec2 uv = edge(a);
        v.push_back({at(uv), vc, uv});
    }
    std::vector<int> idx;
    // Vertex 0 is the centre, shared by all triangles; the others run along the border.
    for (int i = 1; i + 1 < int(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
    ctx.renderer->drawGeometry(v, idx, s);
}

void Image::draw(UIDrawContext& ctx) {
    Color c = color_;
    c.a *= ctx.alpha;
    if (c.a <= 0 || !ctx.renderer) return;
    const bool filling = fillMethod_ != FillMethod::None;
    if (filling && fillAmount_ <= 0) return;
    const Sprite* s = resolve(ctx.renderer);
    // A full radial fill is just the whole rect, so it takes the ordinary path below.
    if (fillMethod_ == FillMethod::Radial360 && fillAmount_ < 1) {
        drawRadial(ctx, c, s);
        return;
    }
    // Part of the rect and picture that show, in picture coordinates (v down).
    RectF part{0, 0, 1, 1};
    if (filling && fillAmount_ < 1) {
        float f = fillAmount_;
        if (fillMethod_ == FillMethod::Horizontal) part = fillOrigin_ == 1 ? RectF{1 - f, 0, f, 1} : RectF{0, 0, f, 1};
        // v runs down, so filling a quarter from the bottom shows v from 0.75 to 1.
        if (fillMethod_ == FillMethod::Vertical) part = fillOrigin_ == 1 ? RectF{0, 0, 1, f} : RectF{0, 1 - f, 1, f};
    }
    RectF r;
    bool mx = false, my = false;
    if (!canvasRect(ctx, r, mx, my)) {
        // Rotated: a textured quad through the corners (rounded corners are not kept).
        glm::vec2 k[4];
        canvasCorners(ctx, k);
        const glm::vec2 tl = k[1], tr = k[2], bl = k[0];
        auto at = [&](float u, float v) { return tl + (tr - tl) * u + (bl - tl) * v; };
        const glm::vec2 q[4] = {at(part.x, part.y), at(part.right(), part.y), at(part.right(), part.bottom()),
                                at(part.x, part.bottom())};
        ctx.renderer->drawQuad(q, c, s, part);
        return;
    }
    // Map the visible part onto the canvas rect, honouring mirroring.
    RectF dst{r.x + r.w * (mx ? 1 - part.right() : part.x), r.y + r.h * (my ? 1 - part.bottom() : part.y),
              r.w * part.w, r.h * part.h};
    // dst already covers the right area. Starting at the far edge with a negative size flips the
    // picture inside it.
    if (s) {
        if (mx) {
            dst.x += dst.w;
            dst.w = -dst.w;
        }
        if (my) {
            dst.y += dst.h;
            dst.h = -dst.h;
        }
        ctx.renderer->drawSprite(*s, dst, c, part);
        return;
    }
    if (gradient_) {
        auto tint = [&](Color g) { return Color{g.r * c.r, g.g * c.g, g.b * c.b, g.a * c.a}; };
        // The gradient runs over the visible part, so a partly filled bar still shows both end
        // colours.
        ctx.renderer->fillGradient(dst, tint(gradientTop_), tint(gradientBottom_));
        return;
    }
    const RectTransform* rt = rectTransform();
    float unitsWide = rt ? rt->rect().width : 0;
    // Radius and outline are in the rect's own units. A rect 200 units wide drawn 300 wide gives
    // 1.5, so a radius of 8 becomes 12.
    float scale = unitsWide > 0 ? r.w / unitsWide : ctx.canvasScale;
    float rad = radius_ * scale;
    if (outline_ > 0) {
        Color oc = outlineColor_;
        // The outline fades with the canvas groups but not with the image's own alpha.
        oc.a *= ctx.alpha;
        float ow = outline_ * scale;
        RectF inner{dst.x + ow, dst.y + ow, dst.w - 2 * ow, dst.h - 2 * ow};
        // The inner radius shrinks by the outline width, which keeps the band even round the
        // corners; it stops at 0 when the outline is thicker than the radius.
        ctx.renderer->fillRoundedRectOutlined(dst, rad, oc, inner, std::max(0.0f, rad - ow), c);
        return;
    }
    ctx.renderer->fillRoundedRect(dst, rad, c);
}

}  // namespace engine
