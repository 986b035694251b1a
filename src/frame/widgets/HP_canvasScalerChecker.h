#pragma once
#include "engine/core/Component.h"

// On a wide screen the canvas scales to the screen height.
class HP_canvasScalerChecker : public engine::Component {
    ZORV_COMPONENT(HP_canvasScalerChecker)
public:
    void Awake() override;
};
