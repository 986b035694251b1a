#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

class KeyAndValue;
class WeaponModel;
namespace engine {
class GameObject;
}

// The practice target of the combo-gun guide: holes that fade and a shake, no score.
class RangeTargetUILite : public engine::Component {
    ZORV_COMPONENT(RangeTargetUILite)
public:
    void Awake() override;
    void hitDemo(glm::vec2 worldPos);

    engine::GameObject* bulletHoles = nullptr;
    engine::GameObject* center = nullptr;
    engine::GameObject* targetRect = nullptr;
    engine::GameObject* shootPageRect = nullptr;
    float interval = 1;
    WeaponModel* mUseWeapon = nullptr;
    glm::vec2 mOriginTargetPos{0, 0};
    engine::Tween mSequce;

private:
    void onHitDemo(const KeyAndValue* kv);
    bool inited_ = false;
};
