#pragma once
#include <array>
#include <string>
#include <utility>
#include <glm/vec2.hpp>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "frame/pages/UIBase.h"

class WeaponModel;
class sub_gunProperty;
namespace engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

// Celebrates a newly reached gun level: two guns of the level below merge into the
// new one, its name and three property bars show, and the level's gem reward is
// paid (after a rewarded video from gun 3 on). Closing lets the board go on.
class UnlockNewGunPage : public UIBase {
    ZORV_COMPONENT(UnlockNewGunPage)
public:
    static constexpr const char* kPageName = "UnlockNewGunPage";
    static constexpr const char* kWatchPoint = "新枪奖励";  // "new gun reward"
    static constexpr const char* kInterstitialPosition = "解锁新枪";  // "new gun unlocked"
    static constexpr int kVideoFromLevel = 3;
    static constexpr float kMergeSeconds = 0.5f;
    static constexpr float kMergeFxSeconds = 2.0f;
    // Picture sizes over the gun pictures' own.
    static constexpr float kSmallGunScale = 1.5f;
    static constexpr float kBigGunScale = 1.75f;

    void visitRefs(engine::RefVisitor& v) override;
    void Init() override;
    void refreshOpenPage() override;
    void OnDestroy() override;

    // The gem award of a newly reached level: its own reward, raised to the minimum
    // for levels paid after a video.
    static int gemAwardFor(int level);
    // Whether the claim needs a video for this level and player.
    static bool needsVideo(int level, bool newPlayer);
    // Whether closing the page at this level shows an interstitial.
    static bool interstitialOnClose(int level);

    void onClickClose();
    void onClickGet();

    int pendingAward() const { return m_GemAward; }
    // The last again-reward offer made: gems and its key.
    const std::pair<int, std::string>& lastAgainReward() const { return lastAgainReward_; }
    const WeaponModel* shownWeapon() const { return mUnlockWeapon; }
    // The object that hides and fades in as the close control.
    engine::GameObject* closeTarget() const;
    bool videoShown() const;

    WeaponModel* mUnlockWeapon = nullptr;
    int m_GemAward = 0;

    engine::GameObject* mLeftGun = nullptr;
    engine::GameObject* mRightGun = nullptr;
    engine::GameObject* mFinalGun = nullptr;
    engine::Text* mLabelName = nullptr;
    engine::GameObject* mTitle = nullptr;
    engine::GameObject* mBackground = nullptr;
    engine::GameObject* mBgFrame = nullptr;
    std::array<sub_gunProperty*, 3> mProperties{};
    engine::Text* mLabelAward = nullptr;
    engine::GameObject* mRewardPanel = nullptr;
    engine::GameObject* mAdIcon = nullptr;
    engine::GameObject* mCloseLabel = nullptr;

private:
    void openPage();
    void startMerge();
    void reveal();
    void showCloseAndReward();
    void stopAnimations();
    void closePage();
    void payAward(bool keepPending);
    void showGemPopup(int gems);
    void showAgainReward(int gems, const std::string& param);
    void onItemPageClosed(const KeyAndValue* kv);
    void onTutorialTrigger(const KeyAndValue* kv);

    engine::GameObject* mClose = nullptr;
    engine::GameObject* mBtnGet = nullptr;
    engine::GameObject* mMergeFx = nullptr;
    glm::vec2 mLeftStart{0, 0}, mRightStart{0, 0};
    engine::Sequence mRewardPulse;
    engine::Tween mRewardGrow;
    engine::Tween mFrameSpin;
    std::pair<int, std::string> lastAgainReward_{0, ""};
};
