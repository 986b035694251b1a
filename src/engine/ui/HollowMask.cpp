#include "engine/ui/HollowMask.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/RefVisitor.h"
#include "engine/render/Renderer.h"

ZORV_REGISTER_COMPONENT(engine::HollowMask)

namespace engine {

RectTransform::Rect HollowMask::holeOnScreen() const {
    if (target_ && !target_->gameObject().destroyed()) {
        glm::vec3 w[4];
        target_->GetWorldCorners(w);
        glm::vec2 lo = glm::min(glm::min(glm::vec2(w[0]), glm::vec2(w[1])), glm::min(glm::vec2(w[2]), glm::vec2(w[3])));
        glm::vec2 hi = glm::max(glm::max(glm::vec2(w[0]), glm::vec2(w[1])), glm::max(glm::vec2(w[2]), glm::vec2(w[3])));
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    return hasHole_ ? hole_ : RectTransform::Rect{};
}

void HollowMask::installFilter() {
    // Inside the hole the mask is not there for touches.
    setHitFilter([this](glm::vec2 p) {
        RectTransform::Rect h = holeOnScreen();
        return !(h.width > 0 && h.height > 0 && h.contains(p));
    });
}

void HollowMask::draw(UIDrawContext& ctx) {
    Color c = color_;
    c.a *= ctx.alpha;
    if (c.a <= 0 || !ctx.renderer) return;
    glm::vec3 w[4];
    rectTransform()->GetWorldCorners(w);
    glm::vec2 lo = glm::min(glm::vec2(w[0]), glm::vec2(w[2])), hi = glm::max(glm::vec2(w[0]), glm::vec2(w[2]));
    RectTransform::Rect h = holeOnScreen();
    glm::vec2 hlo = glm::clamp(glm::vec2(h.x, h.y), lo, hi), hhi = glm::clamp(glm::vec2(h.x + h.width, h.y + h.height), lo, hi);
    if (h.width <= 0 || h.height <= 0) hlo = hhi = lo;
    // Outer corners 0-3 and hole corners 4-7, both counter-clockwise from bottom-left.
    const glm::vec2 pts[8] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}, hlo, {hhi.x, hlo.y}, hhi, {hlo.x, hhi.y}};
    std::vector<Vertex2D> v;
    for (const glm::vec2& p : pts) v.push_back({ctx.toCanvas(p), c, {0, 0}});
    // Four quads (two triangles each) between each outer edge and its hole edge.
    std::vector<int> idx;
    for (int i = 0; i < 4; ++i) {
        int a = i, b = (i + 1) % 4, ha = 4 + i, hb = 4 + (i + 1) % 4;
        idx.insert(idx.end(), {a, b, hb, a, hb, ha});
    }
    ctx.renderer->drawGeometry(v, idx);
}

void HollowMask::visitRefs(RefVisitor& v) { v.ref("target", target_); }

}  // namespace engine
