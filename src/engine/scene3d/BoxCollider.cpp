/*
 * Tests rays against an oriented box and finds its face normals, both through the inverse world
 * matrix that refresh stores. After the transform, center or size changes, refresh must run before
 * the bounds are right again.
 */
#include "engine/scene3d/BoxCollider.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Transform.h"
#include "engine/scene3d/Intersection.h"

namespace engine {

std::optional<float> BoxCollider::intersect(const Ray& ray) const {
    if (degenerate_) return std::nullopt;
    return intersectRayBoxInverse(ray, inverseWorld_, center, size);
}

glm::vec3 BoxCollider::normalAt(const glm::vec3& worldPoint) const {
    if (degenerate_) return {0, 0, -1};
    glm::vec3 local = glm::vec3(inverseWorld_ * glm::vec4(worldPoint, 1.0f)) - center;
    glm::vec3 half = glm::max(glm::abs(size) * 0.5f, glm::vec3(1e-6f));
    // Dividing by the half size compares faces fairly. For size (4, 1, 1) and local point (1.9,
    // 0.5, 0), r is (0.95, 1, 0), so the y face wins although x is larger.
    glm::vec3 r = local / half;
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(r[i]) > std::abs(r[axis])) axis = i;
    glm::vec3 n(0.0f);
    n[axis] = r[axis] < 0 ? -1.0f : 1.0f;
    // Normals go through the inverse transpose, so they stay square to faces of a stretched box.
    glm::vec3 world = glm::transpose(glm::mat3(inverseWorld_)) * n;
    float len = glm::length(world);
    return len > 0 ? world / len : glm::vec3(0, 0, -1);
}

void BoxCollider::refresh() {
    const glm::mat4& world = transform().localToWorldMatrix();
    // The absolute value keeps mirrored boxes, whose determinant is negative. A box flattened to
    // zero on an axis has no inverse, so rays miss it.
    degenerate_ = std::abs(glm::determinant(glm::mat3(world))) < 1e-12f;
    if (!degenerate_) inverseWorld_ = glm::inverse(world);
    glm::vec3 half = glm::abs(size) * 0.5f;
    boundsMin_ = glm::vec3(std::numeric_limits<float>::infinity());
    boundsMax_ = -boundsMin_;
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks a side: 5 is +x, -y, +z.
        glm::vec3 corner = center + glm::vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                              i & 4 ? half.z : -half.z);
        glm::vec3 p = glm::vec3(world * glm::vec4(corner, 1.0f));
        boundsMin_ = glm::min(boundsMin_, p);
        boundsMax_ = glm::max(boundsMax_, p);
    }
}

}  // namespace engine

namespace engine {

void BoxCollider::readFields(const FieldReader& r) {
    r.get("center", center);
    r.get("size", size);
}

ZORV_REGISTER_COMPONENT(BoxCollider)

}  // namespace engine
