#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"

namespace engine {
class GameObject;
class Image;
class Text;
class CanvasGroup;
}  // namespace engine

// The banner that sweeps across the screen to announce a round.
class NewShootLevelRoundUI : public engine::Component {
    ZORV_COMPONENT(NewShootLevelRoundUI)
public:
    void visitRefs(engine::RefVisitor& v) override;
    void Awake() override;

    engine::CanvasGroup* mGroup = nullptr;    // the banner's opacity
    engine::Image* mMask = nullptr;           // the dim band behind it
    engine::GameObject* mNormalPanel = nullptr;
    engine::GameObject* mBossPanel = nullptr;
    engine::GameObject* mMoveText = nullptr;  // the part that sweeps
    engine::Text* mLabelRound = nullptr;
    engine::GameObject* mBossText = nullptr;
    engine::GameObject* mBossTextEn = nullptr;
    engine::GameObject* mShootTip = nullptr;

    void showRoundAction(int n);
    bool isShowing() const { return mSequence.IsActive(); }

private:
    engine::Sequence mSequence;
};
