#pragma once
#include "engine/time/Scheduler.h"
#include "engine/tween/Tween.h"
#include "frame/pages/UIBase.h"

class KeyAndValue;
namespace engine {
class GameObject;
}

// Teaches the hold-and-pull of a combo gun on a small practice range before the
// player's first round with one; its start button stores the lesson as learnt and
// starts the real round.
class ComboGunGuidePage : public UIBase {
    ZORV_COMPONENT(ComboGunGuidePage)
public:
    static constexpr const char* kName = "ComboGunGuidePage";
    static constexpr float kPracticeSeconds = 30.0f;

    void Init() override;
    void Start() override;
    void refreshOpenPage() override;
    void methods(engine::MethodSink& m) override;
    void onBtnStartClick();
    void practiceOver();

    engine::GameObject* mBtnStart = nullptr;
    engine::GameObject* mMaskFinish = nullptr;
    engine::Tween mSequce;

private:
    void onShootOverDemo(const KeyAndValue* kv);
    bool inited_ = false;
    engine::TaskHandle timer_;
};
