/*
 * Registers TouchRelay as a component; its forwarding is inline in the header.
 */
#include "engine/ui/TouchRelay.h"

#include "engine/core/ComponentRegistry.h"

ZORV_REGISTER_COMPONENT(engine::TouchRelay)
