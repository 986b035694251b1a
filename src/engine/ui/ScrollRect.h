#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;

// A viewport (its own rect, clipped) over a larger content child that the
// player drags; it glides on after a flick and stops at the ends.
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    ZORV_COMPONENT(ScrollRect)
public:
    ScrollRect() = default;
    ScrollRect(const ScrollRect& o)
        : Component(o), vertical(o.vertical), horizontal(o.horizontal), inertia(o.inertia),
          decelerationRate(o.decelerationRate), content_(o.content_) {}

    bool vertical = true;
    bool horizontal = false;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity left after one second

    RectTransform* content() const { return content_; }
    void setContent(RectTransform* c) { content_ = c; }
    glm::vec2 velocity() const { return velocity_; }
    void setVelocity(glm::vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {0, 0}; }
    bool dragging() const { return dragging_; }

    // 1 shows the top of the content, 0 the bottom.
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float v);
    // How far the content has scrolled up from its top position, in UI units.
    float scrollOffset() const;
    void setScrollOffset(float y);
    float contentHeight() const;
    float viewHeight() const;

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void LateUpdate(float dt) override;
    void visitRefs(RefVisitor& v) override;
    void readFields(const FieldReader& r) override;

private:
    // Content movement that keeps it within bounds from a wanted anchored position.
    glm::vec2 clampPosition(glm::vec2 pos) const;
    float unitsPerPixel() const;

    RectTransform* content_ = nullptr;
    glm::vec2 velocity_{0, 0};
    bool dragging_ = false;
    glm::vec2 dragStartPointer_{0, 0}, dragStartContent_{0, 0};
    glm::vec2 prevPosition_{0, 0};
    bool havePrev_ = false;
};

}  // namespace engine
