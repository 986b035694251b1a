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
    // The eight corners make four bands round the hole: above, below, left and right of it.
    // Both rects are axis-aligned on the screen, so the bands are plain fills.
    glm::vec2 a = ctx.toCanvas({lo.x, hi.y}), b = ctx.toCanvas({hi.x, lo.y});    // outer, canvas y down
    glm::vec2 ha = ctx.toCanvas({hlo.x, hhi.y}), hb = ctx.toCanvas({hhi.x, hlo.y});  // hole
    Renderer& r = *ctx.renderer;
    r.fillRect(RectF{a.x, a.y, b.x - a.x, ha.y - a.y}, c);
    r.fillRect(RectF{a.x, hb.y, b.x - a.x, b.y - hb.y}, c);
    r.fillRect(RectF{a.x, ha.y, ha.x - a.x, hb.y - ha.y}, c);
    r.fillRect(RectF{hb.x, ha.y, b.x - hb.x, hb.y - ha.y}, c);
}

void HollowMask::visitRefs(RefVisitor& v) { v.ref("target", target_); }

}  // namespace engine
