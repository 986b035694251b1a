/*
 * Reads the fields graphics share, tests points against their rect and maps its corners to the
 * canvas. canvasRect builds on canvasCorners and succeeds only when the result is axis-aligned.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

namespace engine {

void Graphic::readGraphicFields(const FieldReader& r) {
    r.get("color", color_);
    // Read after the color, so a separate alpha replaces the color's own.
    float a = color_.a;
    if (r.get("alpha", a)) color_.a = a;
    r.get("raycastTarget", raycastTarget_);
}

bool Graphic::hitTest(glm::vec2 p) const {
    const RectTransform* rt = rectTransform();
    if (!rt || !rt->ContainsWorldPoint(glm::vec3(p, 0))) return false;
    return !hitFilter_ || hitFilter_(p);
}

void Graphic::canvasCorners(const UIDrawContext& ctx, glm::vec2 out[4]) const {
    glm::vec3 w[4];
    rectTransform()->GetWorldCorners(w);
    for (int i = 0; i < 4; ++i) out[i] = ctx.toCanvas({w[i].x, w[i].y});
}

bool Graphic::canvasRect(const UIDrawContext& ctx, RectF& out, bool& mirrorX, bool& mirrorY) const {
    glm::vec2 c[4];
    canvasCorners(ctx, c);
    // Axis-aligned when bottom-left/top-left share x and top-left/top-right share y.
    const float eps = 0.01f;
    // On false, out and the mirror flags are left unset.
    if (std::abs(c[0].x - c[1].x) > eps || std::abs(c[1].y - c[2].y) > eps) return false;
    // The min and max below lose the direction, so it is kept here: a left edge at 300 and a right
    // edge at 100 give x 100, width 200 and mirrorX true.
    mirrorX = c[2].x < c[1].x;
    mirrorY = c[1].y > c[0].y;  // on the canvas the top should have the smaller y
    float x0 = std::min(c[1].x, c[2].x), x1 = std::max(c[1].x, c[2].x);
    float y0 = std::min(c[0].y, c[1].y), y1 = std::max(c[0].y, c[1].y);
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

}  // namespace engine
