#pragma once
#include <cstdint>
#include <vector>

#include "frame/pages/UIBase.h"

class Cell_shootLevelRuler;
namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The end of a timed attempt: pays the hit reward (win or lose) and on a win the pass
// reward, the next level and the attempt's energy back, and offers every gem level's
// gems for a video. Opened over the level page without the page mask.
class LevelResultPage : public UIBase {
    ZORV_COMPONENT(LevelResultPage)
public:
    static constexpr const char* kName = "LevelResultPage";
    static constexpr const char* kFinishEvent = "完成闯关";  // "level finished"
    static constexpr const char* kGemWatchPoint = "闯关领钻石";  // "level: take gems"
    static constexpr const char* kGemsLeftInterstitial = "闯关没领取钻石";  // "level: gems not taken"
    static constexpr float mSuccessHeight = 753;
    static constexpr float mFailHeight = 646;
    static constexpr int mLineOffset = 118;

    // The levels the ruler shows for level L, and how many of them are at or after L.
    static std::vector<int> rulerLevels(int L, int& counted);
    // The gems level L offers: its table entry raised to the minimum; 0 outside the table.
    static int32_t gemAwardFor(int L);

    void Init() override;
    void refreshOpenPage() override;

    void onClickClose();
    void onClickNext();
    void onClickRestart();
    void onGetGemClick();

    int32_t mAwardGem = 0;
    bool mIsSuccess = false;
    bool mIsSeeAd = false;
    bool mIsGetGem = false;

private:
    void openPage();
    void closePage();
    void showRuler(int L);
    void startAttempt();
    void interstitialForUntakenGems();
    void setNextX(float x);

    bool inited_ = false;
    int mLevel = 0;
    engine::GameObject* mBg = nullptr;
    engine::GameObject* mSuccessPanel = nullptr;
    engine::GameObject* mSuccessButtons = nullptr;
    engine::GameObject* mFailButtons = nullptr;
    engine::GameObject* mPassAward = nullptr;
    engine::GameObject* mEnergyAward = nullptr;
    engine::GameObject* mBtnNext = nullptr;
    engine::GameObject* mBtnGetGem = nullptr;
    engine::GameObject* mRulerCells = nullptr;
    engine::GameObject* mRulerBar = nullptr;
    engine::GameObject* mRulerArrow = nullptr;
    engine::GameObject* mGemLine = nullptr;
    engine::Text* mLabelTitle = nullptr;
    engine::Text* mLabelLevel = nullptr;
    engine::Text* mLabelPass = nullptr;
    engine::Text* mLabelHit = nullptr;
    engine::Text* mLabelGem = nullptr;
    engine::Text* mLabelTip = nullptr;
};
