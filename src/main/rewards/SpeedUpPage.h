#pragma once
#include "frame/pages/UIBase.h"

namespace engine {
class GameObject;
}

// The speed-up ("SpeedUpPage"): income runs faster for a while; the first time is free,
// later ones cost a video. The feature bar runs the speed-up itself.
class SpeedUpPage : public UIBase {
    ZORV_COMPONENT(SpeedUpPage)
public:
    static constexpr const char* kPageName = "SpeedUpPage";
    static constexpr const char* kWatchPoint = "加速";  // "speed-up"
    static constexpr int kRatio = 5;
    static constexpr float kEnglishWiden = 1.3f;

    void Init() override;
    void refreshOpenPage() override;
    void visitRefs(engine::RefVisitor& v) override;

    void refresh();
    void onClickSpeed();

    engine::GameObject* mPanelFree = nullptr;
    engine::GameObject* mPanelVideo = nullptr;
    engine::GameObject* mImgFree = nullptr;
    engine::GameObject* mImgFreeEn = nullptr;
    engine::GameObject* mBtnSpeed = nullptr;

private:
    void startAndClose();
    bool inited_ = false;
};
