#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

class KeyAndValue;
class HP_progressH;
namespace engine {
class GameObject;
}

// The big gem of the bonus round: every hit takes hit points off and bursts
// fragments; the gems earned grow as it breaks.
class RangeBonusGem : public engine::Component {
    ZORV_COMPONENT(RangeBonusGem)
public:
    void Awake() override;
    void hitGem();

    HP_progressH* mView_TargetBigPrg = nullptr;
    engine::GameObject* mView_BigGem = nullptr;
    glm::vec2 mInitTargetPos{0, 0};
    engine::Tween mTargetShakeQ;

private:
    void burst();
    void onShow(const KeyAndValue* kv);
    void onHitGem(const KeyAndValue* kv);
    void onBloodChanged(const KeyAndValue* kv);
    void onHide(const KeyAndValue* kv);
    bool inited_ = false;
};
