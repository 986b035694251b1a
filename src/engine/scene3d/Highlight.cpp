/*
 * Runs a repeating glow: Update advances a phase and apply writes the resulting colour into the
 * emission of the mesh renderers it finds. They keep the last value they were given, so
 * SetFlashing(false) and OnDisable must write zero to end the glow.
 */
#include "engine/scene3d/Highlight.h"

#include <cmath>
#include <numbers>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/scene3d/MeshRenderer.h"

namespace engine {

void Highlight::SetFlashing(bool on) {
    flashing = on;
    if (!on) apply(0);
}

void Highlight::Update(float dt) {
    if (!flashing) return;
    // The phase is a fraction of a pulse: from 0, a dt of 0.2 with period 0.8 gives 0.25, where
    // half of strength is applied.
    phase_ += dt / std::max(period, 0.05f);
    phase_ -= std::floor(phase_);
    // A smooth pulse from nothing to full strength and back.
    apply(strength * 0.5f * (1.0f - std::cos(phase_ * 2.0f * std::numbers::pi_v<float>)));
}

void Highlight::OnDisable() { apply(0); }

void Highlight::apply(float amount) {
    level_ = amount;
    glm::vec3 e = glm::vec3(color.r, color.g, color.b) * amount;
    for (MeshRenderer* m : gameObject().GetComponentsInChildren<MeshRenderer>(true)) m->emission = e;
}

}  // namespace engine

namespace engine {

void Highlight::readFields(const FieldReader& r) {
    r.get("color", color);
    r.get("period", period);
    r.get("strength", strength);
    r.get("flashing", flashing);
}

ZORV_REGISTER_COMPONENT(Highlight)

}  // namespace engine
