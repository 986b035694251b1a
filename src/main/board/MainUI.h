#pragma once
#include <string>
#include <vector>

#include "engine/time/Scheduler.h"
#include "engine/tween/Sequence.h"
#include "frame/pages/UIBase.h"
#include "player/supplyBoxData.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
class BagUI;
class KeyAndValue;

// The main screen page: the entry of the game's own logic. Its Init runs the start
// sequence, its first frame the first-frame steps, and it handles the application
// going to the background, coming back and quitting for the whole process.
//
// The screen itself (board, feature bar, labels) and the steps that belong to the
// player record, the on-device server rules, the sounds and the remote configuration
// request are filled in by those parts, in the step functions named below.
class MainUI : public UIBase {
    ZORV_COMPONENT(MainUI)
public:
    ~MainUI() override;
    static MainUI* instance() { return instance_; }

    void Init() override;
    void Start() override;

    // Background (paused) or foreground (resumed).
    void OnApplicationPause(bool paused);
    void OnApplicationQuit();

    void visitRefs(engine::RefVisitor& v) override;
    void methods(engine::MethodSink& m) override;
    void OnDestroy() override;

    void refreshShootLevelNum();
    void refreshRangeLock();
    void refreshLevelLock() { refreshRangeLock(); }
    void onClickShootRange();
    void OnClickShootLevel();
    // Loads the shooting level on top of this scene; false when it is loaded already
    // or this build has none.
    bool enterShootLevel();
    static constexpr const char* kLevelScene = "Level";
    static constexpr const char* kLevelScenePrefab = "Mesh/Prefab/Level";
    void startAskSupplyBox(bool quick);
    void giveMeASupplyBox();
    void showSupplyBoxBtn();
    void _onTouchOpenSupplyBox();
    void stopSupplyBoxActions();
    void checkOffline(bool checkDelay);
    void __showOfflineRewardPage();
    void tiggerNextGuide(int step);
    // Points at the shooting-level entry after a new gun, once no page covers it.
    void pointBackToTheLevel();

    // Widgets (found by name or set in the page resource).
    engine::Text* Dollar_Text = nullptr;
    engine::Text* Diamon_Text = nullptr;
    engine::Text* incomeSpeed = nullptr;
    engine::GameObject* mBuyButton = nullptr;
    engine::Text* mLabelBuyLevel = nullptr;
    engine::Text* mLabelBuyMoney = nullptr;
    engine::GameObject* mBtnShootLevel = nullptr;
    engine::Text* mBtnLevelText = nullptr;
    engine::GameObject* mBtnShootRange = nullptr;
    engine::Text* mBtnRangeText = nullptr;
    engine::Text* mUI_TxtRangeEn = nullptr;
    engine::GameObject* mPanelRangeUnlockTip = nullptr;
    engine::GameObject* mImageRangeLock = nullptr;
    engine::GameObject* mImg_shootRange = nullptr;
    engine::GameObject* mImg_shootLevel = nullptr;
    engine::GameObject* mImg_shootLevelEn = nullptr;
    engine::GameObject* mImg_shootLevelCn = nullptr;
    engine::GameObject* mImg_shootRangeEn = nullptr;
    engine::GameObject* mImg_shootRangeCn = nullptr;
    engine::GameObject* mImg_doubleEn = nullptr;
    engine::GameObject* mImg_doubleCn = nullptr;
    engine::GameObject* mSupplyBoxBtn = nullptr;
    engine::Text* mLabelSupplyNum = nullptr;
    engine::GameObject* mSupplyBoxLight1 = nullptr;
    engine::GameObject* mSupplyBoxLight2 = nullptr;
    engine::GameObject* mSupplyBoxLight3 = nullptr;
    engine::GameObject* mSupplyWarn = nullptr;
    engine::GameObject* mSupplyPlane = nullptr;  // "SupplyPlane", found when first flown
    engine::Sequence mSequenceSupplyPlane;
    engine::GameObject* mSupplyBoxTip = nullptr;
    engine::Text* mLabelSupplyBoxText = nullptr;
    engine::GameObject* mPanelTop = nullptr;
    engine::GameObject* mPanelTopState = nullptr;
    BagUI* mBagUI = nullptr;
    engine::GameObject* m_offlinePopHelper = nullptr;

    supplyBoxData m_supplyboxData;
    float m_supplybox_y = 0;
    engine::Sequence mSequenceSupplyHint, mSequenceSupplyLight, mSequenceRangeUnlock;
    bool m_canPopOffline = false;

    // True after the first-frame step: resumes are handled from then on.
    bool isInitialised() const { return mIsInit; }
    // The steps taken so far, in order (for diagnostics and tests).
    const std::vector<std::string>& stepsRun() const { return steps_; }

private:
    static constexpr float kPrepareStoreAfterS = 1.0f;
    static constexpr float kHalfWidth = 360.0f;   // half the reference width
    static constexpr float kPlaneSpeed = 420.0f;  // units per second across the top
    engine::GameObject* supplyPlane();
    void flySupplyPlane(float dropInS);
    void step(const char* name) { steps_.emplace_back(name); }
    void gameDeactive();
    void gameActive();

    // Start sequence pieces owned by other parts of the game.
    void initSocialSdk();
    void connectAttribution();
    void initPlayerRecord();
    void initMainScreenWidgets();
    void refreshBuyOffer();
    void setupSupplyBox();
    void applyLoginRules(bool login);
    void checkOfflineIncome(bool delayPopup);
    void publishPlayerProfile();
    void requestRemoteConfig();
    void recordOfflineTime();
    void pauseSounds();
    void resetSounds();
    void sendPlayerData();

    void initSupplybox();
    void hideSupplyBox();

    engine::TaskHandle supplyTask_;
    engine::TaskHandle offlineTask_;
    bool mIsInit = false;
    bool levelMissingTold_ = false;
    std::vector<std::string> steps_;
    static inline MainUI* instance_ = nullptr;
};
