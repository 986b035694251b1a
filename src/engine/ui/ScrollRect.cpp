/*
 * Moves a content rect within this object's own rect, by drag, by glide or to a set offset. Each
 * of these moves passes through clampPosition, which corrects a wanted anchored position so the
 * content stops at its ends. While a drag lasts, LateUpdate turns the content's movement into a
 * velocity; once OnEndDrag clears dragging_, it spends that velocity as a glide.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/RefVisitor.h"
#include "engine/time/Time.h"

ZORV_REGISTER_COMPONENT(engine::ScrollRect)

namespace engine {

void ScrollRect::readFields(const FieldReader& r) {
    r.get("vertical", vertical);
    r.get("horizontal", horizontal);
    r.get("inertia", inertia);
    r.get("decelerationRate", decelerationRate);
}

// Pointer positions are pixels but anchored positions are UI units: at a scale of 1.5, a drag of
// 30 pixels is 20 units. A zero scale gives 1 instead of dividing by zero.
float ScrollRect::unitsPerPixel() const {
    float s = std::abs(transform().lossyScale().y);
    return s > 0 ? 1.0f / s : 1.0f;
}

float ScrollRect::viewHeight() const { return rectTransform() ? rectTransform()->rect().height : 0; }

float ScrollRect::contentHeight() const { return content_ ? content_->rect().height : 0; }

glm::vec2 ScrollRect::clampPosition(glm::vec2 pos) const {
    if (!content_ || !rectTransform()) return pos;
    // Content and viewport edges in the viewport's space, for this anchored position.
    glm::vec2 shift = pos - content_->anchoredPosition();
    glm::vec3 w[4];
    content_->GetWorldCorners(w);
    const Transform& view = transform();
    glm::vec3 lo = view.InverseTransformPoint(w[0]), hi = view.InverseTransformPoint(w[2]);
    glm::vec2 cmin = glm::min(glm::vec2(lo), glm::vec2(hi)), cmax = glm::max(glm::vec2(lo), glm::vec2(hi));
    // Units of the content's parent equal the viewport's for the usual viewport/content pair.
    cmin += shift;
    cmax += shift;
    RectTransform::Rect vr = rectTransform()->rect();
    glm::vec2 fix{0, 0};
    // Tall content may not have its top below the viewport's top, nor its bottom above the
    // viewport's bottom. With a viewport from -200 to 200 and a content top that would land at
    // 150, fix.y is 50.
    if (vertical) {
        float top = vr.y + vr.height, bottom = vr.y;
        if (cmax.y - cmin.y <= vr.height) fix.y = top - cmax.y;  // short content sits at the top
        else if (cmax.y < top) fix.y = top - cmax.y;
        else if (cmin.y > bottom) fix.y = bottom - cmin.y;
    }
    if (horizontal) {
        float left = vr.x, right = vr.x + vr.width;
        if (cmax.x - cmin.x <= vr.width) fix.x = left - cmin.x;
        else if (cmin.x > left) fix.x = left - cmin.x;
        else if (cmax.x < right) fix.x = right - cmax.x;
    }
    return pos + fix;
}

float ScrollRect::scrollOffset() const {
    if (!content_ || !rectTransform()) return 0;
    glm::vec3 w[4];
    content_->GetWorldCorners(w);
    const Transform& view = transform();
    float top = std::max(view.InverseTransformPoint(w[0]).y, view.InverseTransformPoint(w[2]).y);
    RectTransform::Rect vr = rectTransform()->rect();
    // Positive once the content's top is above the viewport's: a top at 350 over a viewport top of
    // 200 gives 150.
    return top - (vr.y + vr.height);
}

void ScrollRect::setScrollOffset(float y) {
    if (!content_) return;
    glm::vec2 pos = content_->anchoredPosition();
    content_->setAnchoredPosition(clampPosition({pos.x, pos.y + (y - scrollOffset())}));
    // Stops the vertical glide, which would otherwise carry the content away from the offset just
    // set.
    velocity_.y = 0;
}

float ScrollRect::verticalNormalizedPosition() const {
    float range = contentHeight() - viewHeight();
    // Content that fits has no range to divide by and counts as at the top. For content 1000, view
    // 400 and offset 150, the result is 1 - 150 / 600 = 0.75.
    if (range <= 0) return 1;
    return std::clamp(1 - scrollOffset() / range, 0.0f, 1.0f);
}

void ScrollRect::setVerticalNormalizedPosition(float v) {
    float range = std::max(0.0f, contentHeight() - viewHeight());
    setScrollOffset((1 - std::clamp(v, 0.0f, 1.0f)) * range);
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    if (!content_) return;
    dragging_ = true;
    velocity_ = {0, 0};
    dragStartPointer_ = e.pressPosition;  // the content stays under the finger that grabbed it
    dragStartContent_ = content_->anchoredPosition();
    // The next LateUpdate then only records a position, so movement from before the drag stays out
    // of the velocity.
    havePrev_ = false;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!dragging_ || !content_) return;
    glm::vec2 moved = (e.position - dragStartPointer_) * unitsPerPixel();
    if (!horizontal) moved.x = 0;
    if (!vertical) moved.y = 0;
    // Worked out from the drag's start, not from e.delta: a pointer that overran an end must come
    // back as far before the content moves again.
    content_->setAnchoredPosition(clampPosition(dragStartContent_ + moved));
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate(float) {
    if (!content_) return;
    float dt = Time::unscaledDeltaTime();
    if (dt <= 0) return;
    glm::vec2 pos = content_->anchoredPosition();
    if (dragging_) {
        // Follow the finger's speed, smoothed over a few frames.
        if (havePrev_) velocity_ += ((pos - prevPosition_) / dt - velocity_) * std::min(1.0f, dt * 10.0f);
    } else if (inertia && (velocity_.x != 0 || velocity_.y != 0)) {
        // The rate is per second, so the power of dt makes the decay independent of frame rate:
        // 0.135 over 1/60 s leaves about 0.967 of the speed.
        velocity_ *= std::pow(decelerationRate, dt);
        glm::vec2 want = pos + velocity_ * dt;
        glm::vec2 got = clampPosition(want);
        // Within bounds the clamp adds zero, so a difference means an end was reached and the
        // glide on that axis stops.
        if (got.x != want.x) velocity_.x = 0;
        if (got.y != want.y) velocity_.y = 0;
        if (std::abs(velocity_.x) < 1) velocity_.x = 0;
        if (std::abs(velocity_.y) < 1) velocity_.y = 0;
        content_->setAnchoredPosition(got);
        pos = got;
    } else if (!inertia) {
        velocity_ = {0, 0};
    }
    prevPosition_ = pos;
    havePrev_ = true;
}

void ScrollRect::visitRefs(RefVisitor& v) { v.ref("content", content_); }

}  // namespace engine
