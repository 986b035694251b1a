/*
 * Reads a canvas group's settings and tells whether an object may be interacted with, by walking
 * from it up through its parents.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"

ZORV_REGISTER_COMPONENT(engine::CanvasGroup)

namespace engine {

void CanvasGroup::readFields(const FieldReader& r) {
    float a = alpha_;
    // Goes through setAlpha so that loaded values are clamped to 0..1 too.
    if (r.get("alpha", a)) setAlpha(a);
    r.get("interactable", interactable_);
    r.get("blocksRaycasts", blocksRaycasts_);
}

void CanvasGroup::setAlpha(float a) { alpha_ = std::clamp(a, 0.0f, 1.0f); }

bool CanvasGroup::interactableAt(const GameObject& obj) {
    for (const GameObject* o = &obj; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled() && !g->interactable_) return false;
    return true;
}

}  // namespace engine
