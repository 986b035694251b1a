#pragma once
#include <string>
#include <vector>

#include "frame/UIBase.h"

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

    // True after the first-frame step: resumes are handled from then on.
    bool isInitialised() const { return mIsInit; }
    // The steps taken so far, in order (for diagnostics and tests).
    const std::vector<std::string>& stepsRun() const { return steps_; }

private:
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
    void refreshRangeLock();
    void applyLoginRules(bool login);
    void checkOfflineIncome(bool delayPopup);
    void publishPlayerProfile();
    void requestRemoteConfig();
    void recordOfflineTime();
    void pauseSounds();
    void resetSounds();
    void sendPlayerData();

    bool mIsInit = false;
    std::vector<std::string> steps_;
    static inline MainUI* instance_ = nullptr;
};
