#pragma once
#include <array>
#include <vector>

#include "engine/time/Scheduler.h"
#include "engine/tween/Tween.h"
#include "frame/pages/UIBase.h"

class KeyAndValue;
class TargetUI;
class Cell_shootLevelRuler;
class sub_gunProperty;
namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

// The timed level: an entry panel with the gun and the energy, then a conveyor that
// carries the level's targets past the sight until all are broken or the clock runs
// out. Its sight and fire control are the range's, serving it in their LEVEL use.
class ShootLevelPage : public UIBase {
    ZORV_COMPONENT(ShootLevelPage)
public:
    static constexpr const char* kName = "ShootLevelPage";
    static constexpr const char* kLeaveInterstitial = "退出闯关";  // "left the level"
    // Gear angle period: the belt moves this far for one turn of the gears.
    static constexpr int kGearPeriod = 610;

    void Init() override;
    void Start() override;
    void OnDestroy() override;
    void refreshOpenPage() override;
    void methods(engine::MethodSink& m) override;

    // The entry panel for the player's level, the level model reset.
    void getReady();
    void onClickStart();
    void onClickReturn();
    void onClickPause();
    void onClickAddEnergy();

    // Lays the model's targets out on the belt, in shuffled order.
    void layoutTargets();
    // Seconds one pass of the belt takes.
    float conveyorPassSeconds() const;
    // The belt's current targets, in order.
    const std::vector<TargetUI*>& targets() const { return mTargets; }
    engine::RectTransform* targetsGroup() const { return mTargetsGroup; }
    bool timerRunning() const { return timer_.valid(); }
    bool conveyorRunning() const;
    int maskCount() const { return mMaskInvokeCount; }
    bool revived() const { return mIsRevived; }

private:
    void onLevelStart(const KeyAndValue*);
    void onReviveStart(const KeyAndValue*);
    void onLevelOver(const KeyAndValue*);
    void startTimer();
    void stopTimer();
    void tick();
    void runConveyor();
    void stopConveyor();
    void pauseConveyor();
    void resumeConveyor();
    void onPassDone();
    void turnGears();
    // x of each target in order, and the group's width.
    void spaceTargets();
    void showEnergy();
    void onEnergyChanged();
    void startEnergyCountdown(int seconds);
    void stopEnergyCountdown();
    void showTitle(const KeyAndValue* kv);
    void addMask(const KeyAndValue* kv);
    void removeMask(const KeyAndValue* kv);
    void addMask2(const KeyAndValue* kv);
    void removeMask2(const KeyAndValue* kv);
    void flashShot();
    void closePage();
    void restartAttempt();
    void refreshPanels();

    bool inited_ = false;
    bool mIsRevived = false;
    int mMaskInvokeCount = 0;
    int mEnergyLeft = 0;
    engine::GameObject* mEntryPanel = nullptr;
    engine::GameObject* mConveyor = nullptr;
    engine::GameObject* mGamePanel = nullptr;
    engine::RectTransform* mTargetsGroup = nullptr;
    std::array<engine::GameObject*, 4> mGears{};
    engine::Text* mLabelTimer = nullptr;
    engine::Text* mLabelTarget = nullptr;
    engine::Text* mLabelLevel = nullptr;
    engine::Text* mLabelEnergy = nullptr;
    engine::Text* mLabelEnergyTimer = nullptr;
    engine::Text* mLabelGunName = nullptr;
    engine::GameObject* mBtnAddEnergy = nullptr;
    engine::GameObject* mWeaponView = nullptr;
    engine::GameObject* mShootLight = nullptr;
    engine::Image* mMask = nullptr;
    engine::Image* mMask2 = nullptr;
    std::array<Cell_shootLevelRuler*, 3> mRuler{};
    std::array<sub_gunProperty*, 3> mProperties{};
    std::vector<TargetUI*> mTargets;
    engine::TaskHandle timer_;
    engine::TaskHandle energyTimer_;
    engine::Tween belt_;
};
