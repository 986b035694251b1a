/*
 * Turns anchors, pivot, anchored position and size delta into a local rect and a local x and y.
 * The setters store only layout fields and invalidate; recompute() derives the rest later, when
 * rect() calls ensure(). The corner offsets are never stored, so their setters rewrite position
 * and size instead.
 */
#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

RectTransform::RectTransform(GameObject& owner) : Transform(owner) { isRect_ = true; }

// dirty_ is cleared first so that invalidate() starts from a clean state even when an earlier
// change is still pending.
#define ZORV_RECT_SET(member, value) \
    do {                             \
        member = (value);            \
        dirty_ = false;              \
        invalidate();                \
    } while (0)

void RectTransform::setAnchorMin(glm::vec2 v) { ZORV_RECT_SET(anchorMin_, v); }
void RectTransform::setAnchorMax(glm::vec2 v) { ZORV_RECT_SET(anchorMax_, v); }
void RectTransform::setAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin_ = min;
    ZORV_RECT_SET(anchorMax_, max);
}
void RectTransform::setPivot(glm::vec2 v) { ZORV_RECT_SET(pivot_, v); }
void RectTransform::setAnchoredPosition(glm::vec2 v) { ZORV_RECT_SET(anchoredPosition_, v); }
void RectTransform::setSizeDelta(glm::vec2 v) { ZORV_RECT_SET(sizeDelta_, v); }

// Moves the lower-left corner and keeps the upper-right one. With pivot 0.5, size 100 and position
// 0, raising offsetMin.x from -50 to -40 gives size 90 and position 5, so offsetMax.x stays 50.
void RectTransform::setOffsetMin(glm::vec2 v) {
    glm::vec2 d = v - offsetMin();
    sizeDelta_ -= d;
    ZORV_RECT_SET(anchoredPosition_, anchoredPosition_ + d * (glm::vec2(1.0f) - pivot_));
}

void RectTransform::setOffsetMax(glm::vec2 v) {
    glm::vec2 d = v - offsetMax();
    sizeDelta_ += d;
    ZORV_RECT_SET(anchoredPosition_, anchoredPosition_ + d * pivot_);
}

#undef ZORV_RECT_SET

RectTransform::Rect RectTransform::parentRect() const {
    const Transform* p = parent();
    if (p && p->isRect()) return static_cast<const RectTransform*>(p)->rect();
    return {};
}

void RectTransform::recompute() const {
    // The parent is up to date here (Transform::ensure walks down from the top).
    Rect pr = parentRect();
    glm::vec2 psize = pr.size();
    // For a parent 200 wide with a centred pivot, anchors 0 to 1, pivot 0.5 and sizeDelta -20, the
    // width is 180, rect_.x is -90 and the reference point is -100 + 200 * 0.5 = 0.
    glm::vec2 size = psize * (anchorMax_ - anchorMin_) + sizeDelta_;
    rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    glm::vec2 ref = pr.min() + psize * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
    glm::vec2 p = ref + anchoredPosition_;
    localPosition_.x = p.x;
    localPosition_.y = p.y;
}

// Inverse of the position step in recompute(): it solves for the anchored position that yields p.
// It does not invalidate.
void RectTransform::setLocalPositionXY(glm::vec2 p) {
    Rect pr = parentRect();
    glm::vec2 ref = pr.min() + pr.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
    anchoredPosition_ = p - ref;
}

RectTransform::Rect RectTransform::rect() const {
    ensure();
    return rect_;
}

RectTransform::Rect RectTransform::rectInParent() const {
    Rect r = rect();
    glm::vec3 lp = localPosition();
    return {r.x + lp.x, r.y + lp.y, r.width, r.height};
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
    Rect r = rect();
    out[0] = TransformPoint({r.x, r.y, 0});
    out[1] = TransformPoint({r.x, r.y + r.height, 0});
    out[2] = TransformPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = TransformPoint({r.x + r.width, r.y, 0});
}

RectTransform::Rect RectTransform::boundsIn(const Transform& space) const {
    glm::vec3 c[4];
    GetWorldCorners(c);
    glm::mat4 toSpace = space.worldToLocalMatrix();
    glm::vec2 lo(1e30f), hi(-1e30f);
    // All four corners are needed because rotation can make any of them the extreme one.
    for (auto& w : c) {
        glm::vec3 p = glm::vec3(toSpace * glm::vec4(w, 1.0f));
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ContainsWorldPoint(const glm::vec3& world) const {
    glm::vec3 l = InverseTransformPoint(world);
    return rect().contains({l.x, l.y});
}

// Local x and y are left out because they depend on this object's own parent and are derived again
// by recompute().
void RectTransform::copyLayoutFrom(const RectTransform& o) {
    anchorMin_ = o.anchorMin_;
    anchorMax_ = o.anchorMax_;
    pivot_ = o.pivot_;
    anchoredPosition_ = o.anchoredPosition_;
    sizeDelta_ = o.sizeDelta_;
    localPosition_.z = o.localPosition_.z;
    localRotation_ = o.localRotation_;
    euler_ = o.euler_;
    localScale_ = o.localScale_;
    dirty_ = false;
    invalidate();
}

}  // namespace engine
