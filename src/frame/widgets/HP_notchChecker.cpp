/*
 * Shifts the object once, at Awake, through its anchored position if it has a rect transform and
 * its local position otherwise.
 */
#include "frame/widgets/HP_notchChecker.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "frame/pages/UIHelper.h"

ZORV_REGISTER_COMPONENT(HP_notchChecker)

void HP_notchChecker::Awake() {
    if (!UIHelper::isNotchScreen()) return;
    if (auto* rt = gameObject().rectTransform()) {
        // Y grows upwards, so moving down subtracts: -10 becomes -50.
        rt->setAnchoredPosition(rt->anchoredPosition() - glm::vec2(0, kNotchDrop));
    } else {
        auto p = transform().localPosition();
        transform().setLocalPosition(p.x, p.y - kNotchDrop, p.z);
    }
}
