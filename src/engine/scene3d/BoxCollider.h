#pragma once
#include "engine/scene3d/Collider.h"

namespace engine {

// An oriented box: `size` centred on `center` in the object's local space, so it
// turns, scales and mirrors with the object.
class BoxCollider : public Collider {
    ZORV_COMPONENT(BoxCollider)
public:
    void readFields(const FieldReader& r) override;
    glm::vec3 size{1.0f};

    std::optional<float> intersect(const Ray& ray) const override;
    void refresh() override;
    // The normal of the face the point lies on (the face it is nearest to, in the box's own proportions).
    glm::vec3 normalAt(const glm::vec3& worldPoint) const override;

private:
    glm::mat4 inverseWorld_{1.0f};
    bool degenerate_ = false;
};

}  // namespace engine
