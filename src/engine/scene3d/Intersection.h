#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "engine/scene3d/Ray.h"

namespace engine {

// Distance along the ray to the first surface it enters, or the exit distance
// when it starts inside; nothing when it misses or the shape lies behind it.
std::optional<float> intersectRayAabb(const Ray& ray, const glm::vec3& boxMin, const glm::vec3& boxMax);

// A box of `size` centred at `center` in the local space of `world` (rotation,
// scale and translation; scale may be negative). Distances are in world units.
std::optional<float> intersectRayBox(const Ray& ray, const glm::mat4& world, const glm::vec3& center,
                                     const glm::vec3& size);

std::optional<float> intersectRaySphere(const Ray& ray, const glm::vec3& center, float radius);

// Same as above with the inverse of the world matrix already known.
std::optional<float> intersectRayBoxInverse(const Ray& ray, const glm::mat4& inverseWorld, const glm::vec3& center,
                                            const glm::vec3& size);

}  // namespace engine
