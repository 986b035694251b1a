#pragma once
#include "engine/core/Component.h"
#include "engine/time/Scheduler.h"
#include "engine/tween/Tween.h"

class KeyAndValue;
class WeaponModel;
namespace engine {
class GameObject;
class Image;
}  // namespace engine

// The practice fire control of the combo-gun guide: the same slider and continuous
// fire as demonstration messages, a looping hint that shows the pull, and a meter
// that fills while the player holds a strong enough pull.
class RangeBottomLite : public engine::Component {
    ZORV_COMPONENT(RangeBottomLite)
public:
    static constexpr float COMBO_OFFSET_MAX = 70.0f;
    static constexpr float kDemoPull = 67.0f;

    void Awake() override;
    void OnDestroy() override;
    void refreshOpenPage();
    void cancelShooting();
    void pull(float screenY);
    float strength() const { return strength_; }

    engine::GameObject* shootCombo = nullptr;
    engine::GameObject* shoot2_slider = nullptr;
    engine::GameObject* mGuidePanel = nullptr;
    engine::GameObject* mGuideLine = nullptr;
    engine::GameObject* mDemoSlider = nullptr;
    engine::GameObject* mCaptionSlide = nullptr;
    engine::GameObject* mCaptionPress = nullptr;
    engine::Image* mDemoMeter = nullptr;
    engine::GameObject* mOperationHint = nullptr;
    engine::Image* mHintMeter = nullptr;
    engine::GameObject* mTick1 = nullptr;
    engine::GameObject* mTick2 = nullptr;
    float mLastTouchY = 0;
    WeaponModel* mUseWeapon = nullptr;

private:
    void startFire();
    void playIntro();
    void demoTurn();
    void resetDemo();
    void showHint();
    void dismissHint();
    void stopDemo();
    void onPress(const KeyAndValue* kv);
    void onFire(const KeyAndValue* kv);
    void onCancel(const KeyAndValue* kv);
    void onComplete(const KeyAndValue* kv);

    bool inited_ = false;
    float strength_ = 0;
    float demoRestY_ = 0;
    float panelRestY_ = 0;
    engine::TaskHandle fireRepeat_;
    engine::Tween intro_, loop_, hint_;
};
