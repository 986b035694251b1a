#include "level/BlockMotionHelper.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "level/CarrierUI.h"

ZORV_REGISTER_COMPONENT(BlockMotionHelper)

void BlockMotionHelper::Start() { restart(); }

void BlockMotionHelper::restart() {
    auto* carrier = gameObject().GetComponent<CarrierUI>();
    if (!carrier || carrier->getInitStatus()) return;
    // reset() puts back the speeds, appear way 0, movement 1 and the obstacle-only flags,
    // and clears the tweens.
    carrier->reset();
    carrier->genNewCarrierInfo(false);
    carrier->showCarrier();
}
