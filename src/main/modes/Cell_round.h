#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"

namespace engine {
class GameObject;
}

// The round marker of the shooting level's round strip: the current-round mark and the
// gem and unlock icons of the round, which pulse to draw the eye.
class Cell_round : public engine::Component {
    ZORV_COMPONENT(Cell_round)
public:
    void visitRefs(engine::RefVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    void setChoosen(bool value);
    void setGemShow(bool show, bool withAction);
    void setUnlock(bool show, bool withAction);

    engine::GameObject* mMark = nullptr;
    engine::GameObject* mGem = nullptr;
    engine::GameObject* mUnlock = nullptr;
    engine::Sequence mSequence;
    float mInitScale = 1.0f;

private:
    void showIcon(engine::GameObject* icon, bool show, bool withAction);
};
