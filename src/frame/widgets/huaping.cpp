/*
 * Finds the animator on its own object in Awake; without one nothing is played.
 */
#include "frame/widgets/huaping.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/scene3d/Animator.h"

ZORV_REGISTER_COMPONENT(huaping)

void huaping::Awake() {
    animator = gameObject().GetComponent<engine::Animator>();
    if (animator) animator->Play("huabing");
}
