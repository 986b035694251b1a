#pragma once
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Component.h"

class KeyAndValue;
namespace engine {
class GameObject;
}

// One on/off switch of the settings page. The object's name picks the setting:
// "VoiceButton", "VibrationButton", "TouchButton" or "ShakeButton". A tap writes the
// opposite value through the record's setter; the setting's message slides the knob.
class OptionUI : public engine::Component {
    ZORV_COMPONENT(OptionUI)
public:
    void Awake() override;
    void OnDestroy() override;

    // The setting's current value; false for an object name that names none.
    bool value() const;
    void toggle();

    engine::GameObject* OnBg = nullptr;
    engine::GameObject* OffBg = nullptr;
    engine::GameObject* OffText = nullptr;
    engine::GameObject* OnSlider = nullptr;
    engine::GameObject* OffSlider = nullptr;

private:
    void showValue(bool on);
    void onSettingChanged(const KeyAndValue* kv);

    std::string message_;
    glm::vec3 onStart_{0.0f};
    glm::vec3 offStart_{0.0f};
    bool listening_ = false;
};
