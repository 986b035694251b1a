#pragma once
#include <string>
#include <vector>

#include "engine/math/BigInteger.h"
#include "engine/tween/Tween.h"
#include "frame/pages/UIBase.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

// The page that ends a shooting level. A win raises the challenge level and pays the
// level's money (and its gems, decided once) as the page opens, so nothing is lost if
// the game stops while it is shown; collecting only shows the reward and leaves, the
// doubled collect pays the same again after a video. A loss pays nothing and shows a
// hint: the gun level the level asks for, or a tip to merge.
class NewLevelResultPage : public UIBase {
    ZORV_COMPONENT(NewLevelResultPage)
public:
    static constexpr const char* kName = "NewLevelResultPage";
    static constexpr const char* kRewardReason = "闯关奖励";  // "level reward"
    static constexpr const char* kDoubleWatchPoint = "新闯关结算双倍奖励";  // "new level result, doubled reward"
    static constexpr int mSuccessHeight = 643;
    static constexpr int mFailHeight = 570;
    static constexpr int mLineOffset = 119;
    static constexpr float kCelebrationSeconds = 2.0f;

    void Init() override;
    void refreshOpenPage() override;
    void OnDestroy() override;

    void onClickCollect();
    void onClickDouble();
    void onClickReturn();

    // What this opening granted when it opened (nothing on a loss).
    const engine::BigInteger& grantedMoney() const { return mGrantedMoney; }
    int grantedGems() const { return mGrantedGems; }
    bool isOpen() const { return mOpen; }

    // The shown levels of the ruler for level L and how many of them are L or beyond.
    static std::vector<int> rulerLevels(int L, int& remaining);

    int mAwardGem = 0;
    bool mIsSuccess = false;
    float mUI_failTipPosY = -160;
    engine::Tween mSequeceAction;

private:
    void showSuccess();
    void showFailure();
    void celebrate();
    void runUnlockOrGem();
    void runLevelRuler(int L);
    void startHalo();
    void closePage();
    void _clearUnlockItem();
    void leave(bool doubled);

    engine::GameObject* mBtnDouble = nullptr;
    engine::GameObject* mBtnGet = nullptr;
    engine::GameObject* mBtnBold = nullptr;
    engine::GameObject* mRewardDollar = nullptr;
    engine::GameObject* mRewardGem = nullptr;
    engine::GameObject* mNextGem = nullptr;
    engine::GameObject* mFailTip = nullptr;
    engine::GameObject* mTipTitle = nullptr;
    engine::GameObject* mLabelTip = nullptr;
    engine::GameObject* mPanelRecommond = nullptr;
    engine::GameObject* mPanelMergeTip = nullptr;
    engine::GameObject* mPanelUnlock = nullptr;
    engine::GameObject* mTitleSuccess = nullptr;
    engine::GameObject* mTitleFail = nullptr;
    engine::GameObject* mAllPanel = nullptr;
    engine::GameObject* mFx = nullptr;
    engine::GameObject* mPanel = nullptr;          // the background panel
    engine::GameObject* mSuccessButtons = nullptr;
    engine::GameObject* mFailButtons = nullptr;
    engine::GameObject* mSuccessPanel = nullptr;
    engine::GameObject* mLabelVideo = nullptr;     // the doubled label beside the video icon
    engine::GameObject* mLabelFree = nullptr;      // the doubled label without it
    engine::GameObject* mVideoIcon = nullptr;
    engine::GameObject* mRulerCells = nullptr;     // parent of the ruler cells
    engine::GameObject* mRulerBar = nullptr;
    engine::GameObject* mRulerArrow = nullptr;
    engine::GameObject* mGemLine = nullptr;
    engine::Text* mLevelText = nullptr;
    engine::Text* mMoneyText = nullptr;
    engine::Text* mGemText = nullptr;
    engine::Text* mTitleText = nullptr;
    engine::Text* mTipText = nullptr;

    engine::BigInteger mGrantedMoney{0};
    int mGrantedGems = 0;
    bool mInited = false;
    bool mOpen = false;
    int mOpening = 0;  // counts openings, so a late callback of an earlier one does nothing
};
