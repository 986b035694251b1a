#pragma once
#include "engine/core/Component.h"

class KeyAndValue;
namespace engine {
class GameObject;
}

// A belt's four gears, set turning when a round starts: the first pair one way, the
// second pair the other, one turn every five seconds.
class ConveyorBeltUI : public engine::Component {
    ZORV_COMPONENT(ConveyorBeltUI)
public:
    static constexpr float kTurnSeconds = 5.0f;

    void Awake() override;
    void OnDestroy() override;
    void startTurning();

    engine::GameObject* mGears[4] = {nullptr, nullptr, nullptr, nullptr};

private:
    void onShootStart(const KeyAndValue* kv);
    bool listening_ = false;
};
