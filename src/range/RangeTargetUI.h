#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

class KeyAndValue;
class WeaponModel;
namespace engine {
class GameObject;
}

// The paper ring target: rolls in on its rail, holds in the middle for a second and
// rolls out, endlessly, gears turning. Turns each hit into a ten-ring hit, a ring
// hit from 9 to 5 or a miss, scores it into the range model, and draws holes.
class RangeTargetUI : public engine::Component {
    ZORV_COMPONENT(RangeTargetUI)
public:
    // The ring of a hit d units from the bullseye with ring width w: 10, 9..5, or 0
    // outside the rings.
    static int ringOf(float d, float w);

    void Awake() override;
    void OnDestroy() override;
    void refreshOpenPage();
    void scoreHit(glm::vec2 worldPos);
    void removeHoles();
    bool moving() const { return q.IsPlaying(); }

    engine::GameObject* gear2 = nullptr;
    engine::GameObject* gear1 = nullptr;
    engine::Tween q;
    engine::GameObject* bulletHoles = nullptr;
    engine::GameObject* center = nullptr;
    engine::GameObject* targetRect = nullptr;
    engine::GameObject* shootPageRect = nullptr;
    float interval = 1;
    WeaponModel* mUseWeapon = nullptr;
    glm::vec2 mInitTargetPos{0, 0};
    engine::Tween mTargetShakeQ;
    bool mIsGuideStoped = false;

private:
    float pageWidth() const;
    void updateGears();
    void placeHoles(glm::vec2 worldPos);
    void onHit(const KeyAndValue* kv);
    void onMiss(const KeyAndValue* kv);
    void onShootStart(const KeyAndValue* kv);
    void onGuideContinue(const KeyAndValue* kv);
    void onPause(const KeyAndValue* kv);
    void onPauseContinue(const KeyAndValue* kv);
    void onPauseRestart(const KeyAndValue* kv);
    void onRangeOver(const KeyAndValue* kv);
    bool inited_ = false;
    engine::Tween slideOut_;
};
