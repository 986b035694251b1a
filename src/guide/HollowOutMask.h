#pragma once
#include <glm/vec3.hpp>

#include "engine/ui/Graphic.h"
#include "engine/ui/HollowRectMesh.h"

namespace engine {
class RectTransform;
}

// The tutorial's dimming graphic: its whole rect in its colour except for a clear
// hole over a target rect, which it follows every frame. Touches on the dim part
// are stopped while the ray-cast flag is on; touches in the hole reach the control
// beneath.
class HollowOutMask : public engine::Graphic {
    ZORV_COMPONENT(HollowOutMask)
public:
    HollowOutMask();
    HollowOutMask(const HollowOutMask& o);

    void SetTarget(engine::RectTransform* target);
    engine::RectTransform* target() const { return _target; }
    // The hole's corners in the mask's local space (both zero: no hole).
    glm::vec3 targetMin() const { return _targetMin; }
    glm::vec3 targetMax() const { return _targetMax; }
    // The eight corners and eight triangles drawn now, in the mask's local space.
    const engine::HollowRectMesh& mesh();
    bool hasHole() const { return !(_targetMin == glm::vec3(0) && _targetMax == glm::vec3(0)); }
    // Whether a touch at the screen point lands on the mask (and is stopped while the ray-cast flag is on).
    bool IsRaycastLocationValid(glm::vec2 screenPoint) const;

    void Awake() override;
    void Update(float dt) override;
    void draw(engine::UIDrawContext& ctx) override;
    void readFields(const engine::FieldReader& r) override { readGraphicFields(r); }
    void visitRefs(engine::RefVisitor& v) override;

private:
    void _RefreshView();
    void _SetTarget(const glm::vec3& min, const glm::vec3& max);
    void installFilter();

    engine::RectTransform* _target = nullptr;
    glm::vec3 _targetMin{0}, _targetMax{0};
    bool _canRefresh = true;
    engine::RectTransform* _cacheTrans = nullptr;
    // Geometry of the last rebuild, and the rect it was built for.
    engine::HollowRectMesh mesh_;
    bool meshDirty_ = true;
    glm::vec2 meshRectMin_{0}, meshRectMax_{0};
};
