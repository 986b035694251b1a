#pragma once
#include "engine/core/Component.h"

namespace engine {
class RectTransform;
}

// Slides in from the right on its first frame: one width to the right, back in 1 s (out-back).
class UI_CDSlider : public engine::Component {
    ZORV_COMPONENT(UI_CDSlider)
public:
    void Awake() override;
    void Start() override;

    engine::RectTransform* mTimeCDView = nullptr;
    float mTimeCDX = 0;
};
