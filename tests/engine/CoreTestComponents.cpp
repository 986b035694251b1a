/*
 * Registers the two test components with the engine's component registry.
 */
#include "CoreTestComponents.h"

#include "engine/core/ComponentRegistry.h"

using coretest::CoreTestPage;
using coretest::CoreTestWidget;

ZORV_REGISTER_COMPONENT(CoreTestWidget)
ZORV_REGISTER_COMPONENT(coretest::CoreTestPage)
