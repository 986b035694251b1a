/*
 * Registers a collider for ray tests while it is enabled.
 */
#include "engine/scene3d/Collider.h"

#include "engine/scene3d/Physics.h"

namespace engine {

void Collider::OnEnable() { Physics::add(this); }
void Collider::OnDisable() { Physics::remove(this); }

}  // namespace engine
