#pragma once
#include <glm/vec2.hpp>

#include "engine/tween/Tween.h"
#include "frame/pages/UIBase.h"

class KeyAndValue;
namespace engine {
class GameObject;
}

// The page after every range round: grants the round's money (and the bonus gems when
// the gem target was reached) as it opens, shows them with the best combo and the
// score, and offers to double everything with a video.
class RangeResultPage : public UIBase {
    ZORV_COMPONENT(RangeResultPage)
public:
    static constexpr const char* kName = "RangeResultPage";
    static constexpr const char* kRewardReason = "靶场奖励";  // "range reward"
    static constexpr const char* kDoubleWatchPoint = "靶场结算双倍奖励";  // "range result, doubled reward"

    void Init() override;
    void refreshOpenPage() override;

    void onClickGet();
    void onClickDouble();
    void onClickLeaderboard();
    bool wobbling() const { return mWobble.IsActive(); }

    engine::GameObject* mImgNextTarget = nullptr;
    engine::GameObject* mImgNewHigh = nullptr;
    engine::GameObject* mLabelGem = nullptr;
    engine::GameObject* mLabelMoney = nullptr;
    engine::GameObject* mLabelTitleScore = nullptr;
    engine::GameObject* mLabelTip = nullptr;
    engine::GameObject* mLabelSecondScore = nullptr;
    engine::GameObject* mLabelCombo = nullptr;
    engine::GameObject* mPanelCombo = nullptr;
    engine::GameObject* mPanelSecondScore = nullptr;
    engine::GameObject* mPanelGem = nullptr;
    engine::GameObject* mPanelMoney = nullptr;
    engine::GameObject* mPanelReward = nullptr;
    engine::GameObject* mBtnDouble = nullptr;
    engine::GameObject* mPanelFree = nullptr;
    engine::GameObject* mPanelAd = nullptr;
    engine::GameObject* mBtnReturn = nullptr;
    engine::GameObject* mBtnGet = nullptr;
    engine::GameObject* mLeaderboard = nullptr;
    glm::vec2 mCell1{0, 0}, mCell2{0, 0};
    engine::Tween mWobble;

private:
    void close(bool doubled);
    void animateNewHigh(float delay);
    void onTutorialTrigger(const KeyAndValue* kv);
    bool inited_ = false;
    bool reached_ = false;
    bool open_ = false;
    bool newHighRestKnown_ = false;
    glm::vec2 newHighRest_{0, 0};
};
