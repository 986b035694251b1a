#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/time/Scheduler.h"
#include "engine/tween/Tween.h"

class KeyAndValue;
class WeaponModel;
namespace engine {
class GameObject;
class RectTransform;
struct PointerEventData;
}  // namespace engine

enum class SHOW_TYPE_B : int { RANGE = 0, LEVEL = 1 };

// The range's fire control: a fire button for single-shot guns, a hold-and-pull
// slider with continuous fire for combo guns, the clip count, spent cases, the muzzle
// light and the reload with its bar. In its LEVEL use it serves the timed level's clip
// and dims that level during a reload.
class RangeBottom : public engine::Component {
    ZORV_COMPONENT(RangeBottom)
public:
    static constexpr float COMBO_OFFSET_MAX = 70.0f;

    void Awake() override;
    void OnDestroy() override;
    void readFields(const engine::FieldReader& r) override;
    void visitRefs(engine::RefVisitor& v) override;
    void methods(engine::MethodSink& m) override;
    void refreshOpenPage();

    void onTouchRefill();
    void cancelShooting();
    void pull(float screenY);
    bool reloading() const { return reloading_; }

    SHOW_TYPE_B mShowType = SHOW_TYPE_B::RANGE;
    engine::GameObject* mBottomFireLight = nullptr;
    engine::GameObject* bulletCount = nullptr;
    engine::GameObject* bulletClip = nullptr;
    engine::GameObject* shootPoint = nullptr;
    engine::GameObject* shootCombo = nullptr;
    engine::GameObject* shoot2_slider = nullptr;
    engine::GameObject* shoot2Tip = nullptr;
    engine::RectTransform* shootRect = nullptr;
    engine::GameObject* mReloading = nullptr;
    engine::GameObject* mReloadingPrg = nullptr;
    engine::GameObject* mWeaponView = nullptr;
    engine::RectTransform* mBulletArea = nullptr;
    glm::vec2 offset{0, 0};
    glm::vec3 worldPos{0, 0, 0};
    glm::vec2 mInitBullentPos{0, 0};
    float mLastTouchY = 0;
    bool mshootTipAction = false;
    WeaponModel* mUseWeapon = nullptr;
    int m_guideFireNum = 0;

private:
    void refill(bool relayout);
    // Whether the round this panel serves is on (the range's, or the timed level's in LEVEL use).
    bool serving() const;
    void startFire();
    void shotEffects();
    void flyCase();
    void reload();
    void stopPending();
    void onClip(const KeyAndValue* kv);
    void onShootFire(const KeyAndValue* kv);
    void onRefill(const KeyAndValue* kv);
    void onShootCancel(const KeyAndValue* kv);
    void onRangeOver(const KeyAndValue* kv);
    void onPauseRestart(const KeyAndValue* kv);
    void onPauseExit(const KeyAndValue* kv);
    void onTutorialTrigger(const KeyAndValue* kv);

    bool inited_ = false;
    bool reloading_ = false;
    engine::TaskHandle fireRepeat_;
    engine::TaskHandle fingerTimer_;
    engine::Tween reloadBar_;
};
