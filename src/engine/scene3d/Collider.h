#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/scene3d/Ray.h"

namespace engine {

// Something a ray can hit. Registered with Physics while active and enabled;
// world-space data is refreshed by Physics when transforms change.
class Collider : public Component {
public:
    glm::vec3 center{0.0f};  // in the object's local space

    void OnEnable() override;
    void OnDisable() override;

    // Distance along the ray to the surface, using the data of the last refresh().
    virtual std::optional<float> intersect(const Ray& ray) const = 0;
    // Recomputes world-space data (bounds included) from the transform.
    virtual void refresh() = 0;
    // The outward unit normal of the surface at a world point on it (as of the last refresh()).
    virtual glm::vec3 normalAt(const glm::vec3& worldPoint) const = 0;

    const glm::vec3& boundsMin() const { return boundsMin_; }
    const glm::vec3& boundsMax() const { return boundsMax_; }

protected:
    glm::vec3 boundsMin_{0.0f}, boundsMax_{0.0f};
};

}  // namespace engine
