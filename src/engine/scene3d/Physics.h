#pragma once
#include <limits>
#include <optional>

#include <glm/glm.hpp>

#include "engine/scene3d/Ray.h"

namespace engine {

class Collider;
class GameObject;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's object
    glm::vec3 point{0.0f};
    glm::vec3 normal{0, 0, -1};  // outward unit normal of the surface hit (bullet holes lie along it)
    float distance = 0;
    Transform& transform() const;
};

// Ray casts against every active, enabled collider of the loaded scenes.
class Physics {
public:
    // The nearest hit within maxDistance, or nothing.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity());
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity());

    // Re-reads every collider's transform now (ray casts do this when anything moved).
    static void SyncTransforms();
    static int colliderCount();

    // Used by Collider as it is enabled and disabled.
    static void add(Collider* c);
    static void remove(Collider* c);
};

}  // namespace engine
