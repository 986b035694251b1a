#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene3d/Physics.h"
#include "engine/tween/Tween.h"
#include "frame/pages/UIBase.h"

class KeyAndValue;
class WeaponModel;
class CameraEmotion;
class NewAimUI;
class NewShootLevelRound;
class NewShootLevelRoundUI;
class NewShootLevelReloadingUI;
class NewRoundPopulation;
class NewTargetCpt;
class NL_GuideMaskUI;
class NewBlockCpt;

namespace engine {
class Camera;
class GameObject;
class Image;
class Text;
class ObjectPool;
}  // namespace engine

// Drives one visit to the shooting level: set-up, the rounds one after another, the
// countdown, pause, revive, the end of the level and leaving; firing with its hit
// feedback and pooled effects; the clip's reload state.
class NewShootLevelUI : public UIBase {
    ZORV_COMPONENT(NewShootLevelUI)
public:
    NewShootLevelUI();
    NewShootLevelUI(const NewShootLevelUI& o);
    ~NewShootLevelUI() override;

    static constexpr float kRayLength = 100.0f;
    static constexpr float kDarkMaskAlpha = 0.8f;
    // Kill tips sit clear of the damage numbers: this far below the sight, or, when that
    // would reach into the bottom bar (its top plus half a tip above the page's bottom),
    // this far above it, past where the numbers have faded.
    static constexpr float kKillTipDrop = 110.0f;
    static constexpr float kKillTipLowest = 300.0f;
    static constexpr float kKillTipLift = 210.0f;
    static constexpr float kOtherGunInterval = 0.35f;

    void Init() override;
    void Start() override;
    void Update(float dt) override;
    void LateUpdate(float dt) override;
    void OnDestroy() override;
    void methods(engine::MethodSink& m) override;

    // ---- State ----
    const WeaponModel* mUseWeapon = nullptr;
    bool mIsRevived = false;
    bool mIsXRevived = false;
    bool refilling = false;
    bool m_isXTargetGuide = false;
    bool mAllowKillTargetAddGem = true;
    bool m_gunShootReady = true;
    bool mHasShowAllHitTip = false;
    int m_bossSceneType = 0;
    bool lastMiao = false;
    std::string mLastKillTip;  // the kill tip shown last (its child name)

    // ---- Scene objects ----
    engine::GameObject* mPause = nullptr;
    engine::GameObject* mRoundViews[6] = {};  // object1..object5, object_boss
    engine::GameObject* mCaution = nullptr;
    engine::GameObject* mCautionCd = nullptr;
    engine::Image* mCautionCircle = nullptr;
    engine::Camera* mLevelCamera = nullptr;
    CameraEmotion* mCameraEmotion = nullptr;
    engine::GameObject* mAimHolder = nullptr;
    NewAimUI* mAim = nullptr;
    engine::GameObject* mTipPanel = nullptr;
    engine::Image* mTipPanelImage = nullptr;
    float mTipPanelAlpha = 1.0f;  // the panel's own opacity at full text
    bool mTipPanelWanted = false;
    engine::Text* mTipText = nullptr;
    engine::GameObject* mTimeView = nullptr;
    engine::Text* mTimeLabel = nullptr;
    engine::Text* mLevelLabel = nullptr;
    engine::Text* mTargetLabel = nullptr;
    engine::Image* mDarkMask = nullptr;
    engine::Image* mFlash = nullptr;
    NewShootLevelRound* mRoundStrip = nullptr;
    NewShootLevelRoundUI* mRoundBanner = nullptr;
    NewShootLevelReloadingUI* mReloadUI = nullptr;
    engine::GameObject* mEffectLayer = nullptr;
    engine::GameObject* mCaseArea = nullptr;

    // ---- Flow ----
    void startGame();
    void changeToRound(int n);
    void startRound(int a);
    void startRoundTime();
    void stopRoundTime();
    bool countdownRunning() const;
    void onTouchPause();
    // A revive is offered or the level is over.
    bool levelSettled() const;
    void onTouchRefill();
    void addMask(float ratio);
    void removeMask();
    void pauseAllCarriers();
    void resumeAllCarriers();
    void leaveLevel();
    // The current round's area, or null.
    engine::GameObject* currentRoundView() const;

    // ---- Shooting ----
    void checkFire();
    void gunShootCoolDown();
    float fireInterval() const;
    // The screen point of the crosshair.
    glm::vec2 aimScreenPoint() const;
    void showShootTips();
    void hideShootTips();
    void setTipPanel(bool on);
    void setTipText(bool on);
    void syncTipPanel();

    // Pools.
    engine::ObjectPool* holePool() const { return mHolePool.get(); }
    engine::ObjectPool* glowPool() const { return mGlowPool.get(); }
    engine::ObjectPool* numberPool() const { return mNumberPool.get(); }
    engine::ObjectPool* tipPool() const { return mTipPool.get(); }
    engine::ObjectPool* casePool(int i) const { return mCasePools[i].get(); }

    NewRoundPopulation& population() { return *mPopulation; }

    // ---- Messages ----
    void onMessage(const std::string& name, const KeyAndValue* kv);

private:
    void findObjects();
    void chooseAim();
    void registerMessages(bool add);
    void onTimeUp();
    void prepareRoundView(int n);
    void regenerateDecorations(engine::GameObject* view);
    void runCautionSequence();
    void onRoundDone();
    void onLevelOver();
    void onRestart();
    void onPauseExit();
    void onLevelEntry(bool fromResult);
    void fireRay(const glm::vec2& screen);
    void firePellets(const glm::vec2& screen);
    NewTargetCpt* targetOf(engine::GameObject* hit) const;
    NewBlockCpt* blockOf(engine::GameObject* hit) const;
    // An obstacle hit: counted, shot and sparked; fire spends the trigger's bullet.
    void hitBlock(NewBlockCpt* block, const engine::RaycastHit& hit, bool withSound, bool fire);
    void placeHole(const engine::RaycastHit& hit, const glm::vec3& toward);
    void placeSpark(const glm::vec3& at);
    void afterKill(NewTargetCpt* target);
    void throwCase();
    void showDamageNumber(const KeyAndValue* kv);
    void showKillTip(const glm::vec3& worldPos, bool oneShot, bool centre);
    void showGemTip();
    void showFlash();
    void restartRevealTimer();
    void revealAllNumbers();
    void stopRevealTimer();
    void closeLevelPages();

    std::unique_ptr<NewRoundPopulation> mPopulation;
    std::unique_ptr<engine::ObjectPool> mCasePools[2];
    std::unique_ptr<engine::ObjectPool> mHolePool, mGlowPool, mNumberPool, mTipPool, mGemTipPool;
    engine::GameObject* mNumberTemplate = nullptr;
    engine::GameObject* mTipTemplate = nullptr;
    engine::GameObject* mGemTipTemplate = nullptr;
    engine::TaskHandle mCountdown;
    engine::TaskHandle mRevealTimer;
    engine::TaskHandle mReadyTask;
    bool mCountdownOn = false;
    bool mMessagesOn = false;
    bool mStarted = false;
    bool mLeaving = false;
    engine::Tween mTipFade;
    // The first level's spotlight and the target it shows, while that target lives.
    NL_GuideMaskUI* mGuideMask = nullptr;
    engine::Transform* mGuideTarget = nullptr;
    std::weak_ptr<void> mGuideTargetAlive;
    void rememberGuideTarget(engine::Transform* target);
    void showGuideMaskOnTarget();
    void hideGuideMask();
    std::vector<std::string> mMessageNames;
};
