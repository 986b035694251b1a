#pragma once
#include "engine/core/Component.h"

enum class ButtonClickSound { Normal = 0, Close = 1 };

// Gives the button on the same object its click sound.
class SoundButtonTool : public engine::Component {
    ZORV_COMPONENT(SoundButtonTool)
public:
    ButtonClickSound clickSound = ButtonClickSound::Normal;
    void Awake() override;
    void ClickSound();
    void readFields(const engine::FieldReader& r) override;
};
