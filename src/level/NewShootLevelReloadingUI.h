/*
 * Declares the reload display, which is driven by messages: onRefill starts a reload, finishReload
 * or onRemoveRefillState ends it, and isReloading tells whether one is under way. The scene
 * references may be null, so the code tests them before use.
 */
#pragma once
#include <glm/vec2.hpp>

#include "engine/tween/Tween.h"
#include "frame/pages/UIBase.h"

class KeyAndValue;
class CameraEmotion;
class WeaponModel;

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

// The reload display: the clip counter, the reload bar and its darkening of the screen.
class NewShootLevelReloadingUI : public UIBase {
    ZORV_COMPONENT(NewShootLevelReloadingUI)
public:
    static constexpr float kMaskAlpha = 0.8f;

    void Init() override;
    void OnDestroy() override;
    void readFields(const engine::FieldReader& r) override;
    void visitRefs(engine::RefVisitor& v) override;

    engine::GameObject* mReloading = nullptr;
    engine::GameObject* mReloadingPrg = nullptr;
    engine::Text* bulletClip = nullptr;
    engine::Image* mMask = nullptr;
    engine::Text* mUI_labelReloading = nullptr;
    engine::Image* mFilling = nullptr;
    // Given by the level driver, not by visitRefs; null means that slow mode is not tested.
    CameraEmotion* mCameraEmotion = nullptr;
    const WeaponModel* mUseWeapon = nullptr;
    glm::vec2 mInitBullentPos{0, 0};
    bool ADD_MASK = true;

    bool isReloading() const { return mIsReloading; }

    void onClip(const KeyAndValue* kv);
    void onRefill(const KeyAndValue* kv);
    void onRemoveRefillState(const KeyAndValue* kv);

private:
    void finishReload();
    bool mIsReloading = false;
    bool mListening = false;
    // Empty while the reload runs on the delayed task instead of the bar.
    engine::Tween mBar;
};
