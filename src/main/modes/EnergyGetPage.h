#pragma once
#include "frame/pages/UIBase.h"

// One energy point for the timed level against a video. The level opens it over
// itself without the page mask and dims the level on its own; both buttons close it
// the same way and tell the level to lift its dimming.
class EnergyGetPage : public UIBase {
    ZORV_COMPONENT(EnergyGetPage)
public:
    static constexpr const char* kWatchPoint = "获取体力";  // "get energy"

    void Init() override;

    void onClickOk();
    void onClickClose();

private:
    bool inited_ = false;
};
