/*
 * Registers RectMask as a component; the clipping itself happens in UI.cpp.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/ComponentRegistry.h"

ZORV_REGISTER_COMPONENT(engine::RectMask)
