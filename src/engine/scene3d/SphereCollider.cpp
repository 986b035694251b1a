/*
 * Tests rays against a world-space sphere that refresh() caches from the transform, so intersect()
 * and normalAt() see a moved, scaled or resized object only after the next refresh().
 */
#include "engine/scene3d/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Transform.h"
#include "engine/scene3d/Intersection.h"

namespace engine {

std::optional<float> SphereCollider::intersect(const Ray& ray) const {
    return intersectRaySphere(ray, worldCenter_, worldRadius_);
}

glm::vec3 SphereCollider::normalAt(const glm::vec3& worldPoint) const {
    glm::vec3 d = worldPoint - worldCenter_;
    float len = glm::length(d);
    // At the exact centre there is no direction to normalise, so a fixed unit vector stands in for
    // a division by zero.
    return len > 0 ? d / len : glm::vec3(0, 0, -1);
}

void SphereCollider::refresh() {
    worldCenter_ = transform().TransformPoint(center);
    glm::vec3 s = glm::abs(transform().lossyScale());
    // Scales of (1, -3, 2) with radius 0.5 give 1.5: a mirrored axis counts by its size.
    worldRadius_ = std::abs(radius) * std::max({s.x, s.y, s.z});
    boundsMin_ = worldCenter_ - glm::vec3(worldRadius_);
    boundsMax_ = worldCenter_ + glm::vec3(worldRadius_);
}

}  // namespace engine

namespace engine {

void SphereCollider::readFields(const FieldReader& r) {
    r.get("center", center);
    r.get("radius", radius);
    if (radius < 0) r.fail("radius", "must be 0 or more");
}

ZORV_REGISTER_COMPONENT(SphereCollider)

}  // namespace engine
