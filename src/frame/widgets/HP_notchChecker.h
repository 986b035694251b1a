#pragma once
#include "engine/core/Component.h"

// On a notched screen the object moves down 40 units, clear of the notch.
class HP_notchChecker : public engine::Component {
    ZORV_COMPONENT(HP_notchChecker)
public:
    static constexpr float kNotchDrop = 40.0f;
    void Awake() override;
};
