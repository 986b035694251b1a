#pragma once
#include "frame/pages/UIBase.h"

// The one revive of a timed attempt: more seconds for a video, or give up.
class LevelRevivePage : public UIBase {
    ZORV_COMPONENT(LevelRevivePage)
public:
    static constexpr const char* kName = "LevelRevivePage";
    static constexpr const char* kWatchPoint = "闯关复活";  // "level: revive"

    void Init() override;
    void refreshOpenPage() override;

    void onClickGiveUp();
    void onClickRevive();

private:
    void closePage();
    bool inited_ = false;
    bool mOpen = false;
    int mOpening = 0;
};
