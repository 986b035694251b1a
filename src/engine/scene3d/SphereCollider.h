#pragma once
#include "engine/scene3d/Collider.h"

namespace engine {

// A sphere round `center`; its radius grows with the largest of the object's scales.
class SphereCollider : public Collider {
    ZORV_COMPONENT(SphereCollider)
public:
    void readFields(const FieldReader& r) override;
    float radius = 0.5f;

    std::optional<float> intersect(const Ray& ray) const override;
    void refresh() override;
    glm::vec3 normalAt(const glm::vec3& worldPoint) const override;

private:
    glm::vec3 worldCenter_{0.0f};
    float worldRadius_ = 0.5f;
};

}  // namespace engine
