#pragma once
#include "engine/core/Component.h"
#include "engine/math/BigInteger.h"
#include "engine/time/Scheduler.h"
#include "engine/tween/Sequence.h"

class KeyAndValue;
namespace engine {
class CanvasGroup;
class GameObject;
class ParticleSystem;
class Text;
}  // namespace engine

// The feature bar under the board: weapon store, speed-up with its countdown, gift pack
// and recycle, the shaking free-gun badge, the recycle gain and hint, the daily-gift count.
class FeaturesUI : public engine::Component {
    ZORV_COMPONENT(FeaturesUI)
public:
    FeaturesUI() = default;
    FeaturesUI(const FeaturesUI& o) : Component(o) {}

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void startSpeedUp(int ratio);
    void stopSpeedUp();
    void SpeedUpTick();
    void startAdGunSetter();
    void cancelAdGunSetter();
    void checkShowFreeGun();
    // The gun level offered for a video, or -1; draw is the random number in [0, 1].
    static int _NEW_getFreeGun(int maxUnlock, int maxGoldGun, int nowTimes, float draw);
    static int _NEW_getFreeGun(int maxUnlock, int maxGoldGun, int nowTimes);
    void UI_shakeFreeImg();
    void UI_stopShakeFreeImg();
    // "mm:ss", the shared countdown form (UIHelper::getTimeFormatString).
    static std::string countdownText(int secondsLeft);
    // "{0} x{1}%" with the localised title and the percentage.
    static std::string ratioText(const std::string& titleKey, int percent);
    // The "+money" pop-up over the recycle button; a new sale restarts it.
    void showRecycleGain(const engine::BigInteger& money);

    int mSpeedUpLeftS = 0;
    int m_adsFreeIndex = -1;
    engine::Sequence mSequenceFree;
    engine::Sequence mSequenceRecycle;

    engine::Text* mUI_labelSpeedUpBtn = nullptr;
    engine::GameObject* m_imgFreeGunEn = nullptr;
    engine::GameObject* mPanelRecycleBubble = nullptr;
    engine::GameObject* mImgDailyAlertBg = nullptr;
    engine::Text* labelDailyGiftNum = nullptr;
    engine::Text* mLabelSpeedRatio = nullptr;
    engine::Text* mLabelIncomeRatio = nullptr;
    engine::GameObject* imgRecycle = nullptr;
    engine::Text* labelRecyle = nullptr;
    engine::ParticleSystem* m_particle = nullptr;

private:
    void onSpeedUp(const KeyAndValue* kv);
    void onDailyNumberChange(const KeyAndValue* kv);
    void onShowRecycleTip(const KeyAndValue* kv);
    void onHideRecycleTip(const KeyAndValue* kv);
    void onFreeGunTaken(const KeyAndValue* kv);
    void onSellGunMoney(const KeyAndValue* kv);
    void showSpeedEffect(bool on);
    void click(const char* name, void (FeaturesUI::*fn)());
    void onStore();
    void onAccelerate();
    void onGift();
    void onRecycle();
    void showSpeedUpButtonText();

    engine::TaskHandle tick_;
    engine::TaskHandle freeCheck_;
    engine::TaskHandle ratioReset_;
};
