#pragma once
#include <glm/glm.hpp>

#include "engine/core/Transform.h"

namespace engine {

// An axis-aligned box in its parent's local space (UI space is y-up, so a
// larger y is higher). anchorMin/anchorMax are fractions of the parent rect;
// pivot is a fraction of this rect; anchoredPosition is the pivot's offset from
// the anchor reference point; sizeDelta is the size beyond the anchor box.
// The local position's x and y follow from these and the parent's rect.
class RectTransform : public Transform {
public:
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;  // x, y: bottom-left corner
        glm::vec2 min() const { return {x, y}; }
        glm::vec2 max() const { return {x + width, y + height}; }
        glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
        glm::vec2 size() const { return {width, height}; }
        bool contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
        bool operator==(const Rect&) const = default;
    };

    explicit RectTransform(GameObject& owner);

    glm::vec2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(glm::vec2 v);
    glm::vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(glm::vec2 v);
    // Both anchors at one point.
    void setAnchors(glm::vec2 min, glm::vec2 max);
    glm::vec2 pivot() const { return pivot_; }
    void setPivot(glm::vec2 v);
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(glm::vec2 v);
    void setAnchoredPosition(float x, float y) { setAnchoredPosition({x, y}); }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(glm::vec2 v);
    void setSizeDelta(float w, float h) { setSizeDelta({w, h}); }
    // Offsets of the lower-left and upper-right corners from their anchors.
    glm::vec2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    void setOffsetMin(glm::vec2 v);
    glm::vec2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }
    void setOffsetMax(glm::vec2 v);

    // The rectangle in local space (the pivot is at the origin).
    Rect rect() const;
    // The rectangle in the parent's local space.
    Rect rectInParent() const;
    // World corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(glm::vec3 out[4]) const;
    // The box around this rect's corners in another transform's local space
    // (e.g. a child's bounds relative to a panel).
    Rect boundsIn(const Transform& space) const;
    // True when a world point, carried into local space, lies inside the rect.
    bool ContainsWorldPoint(const glm::vec3& world) const;

    // Parent rect in parent-local space; a zero rect at the origin when the parent is not a rect.
    Rect parentRect() const;

    // Copies layout fields (not hierarchy) from another rect transform.
    void copyLayoutFrom(const RectTransform& other);

protected:
    void recompute() const override;

private:
    friend class Transform;
    friend class GameObject;
    void setLocalPositionXY(glm::vec2 p);

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f};
    mutable Rect rect_;
};

}  // namespace engine
