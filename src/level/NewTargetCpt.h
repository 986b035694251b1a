#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/scene3d/Physics.h"
#include "engine/tween/Tween.h"

namespace engine {
class Camera;
class Highlight;
class WorldText;
}  // namespace engine
class Health;
class WeaponModel;

// A target of the shooting level: hit points, damage, the hit-point number, the pop-up
// on its stand, the wobble, the break and the messages that report a kill.
class NewTargetCpt : public engine::Component {
    ZORV_COMPONENT(NewTargetCpt)
public:
    void readFields(const engine::FieldReader& r) override;
    void visitRefs(engine::RefVisitor& v) override;

    Health* health = nullptr;
    engine::GameObject* healthBarPivot = nullptr;
    engine::GameObject* thing = nullptr;
    engine::GameObject* hpQuad = nullptr;
    engine::GameObject* ani = nullptr;
    engine::GameObject* commonAni = nullptr;
    engine::GameObject* leg = nullptr;
    float tagId = 0;  // 1: the bar pivot turns to face the camera
    float startX = 1;
    bool m_isDestoyed = false;
    bool m_isShowing = false;
    glm::vec3 m_initRotation{0.0f};
    int m_targetType = 3;
    engine::Camera* mCamera = nullptr;
    engine::Highlight* m_high = nullptr;
    const WeaponModel* mUseWeapon = nullptr;
    bool inScreen = false;
    bool firstInit = true;
    int frameNum = 0;
    bool isLastOfRound = false;
    engine::WorldText* mBloodText = nullptr;
    float mBloodScale = 1;
    bool mAllowKillAction = false;
    bool OPTIMIZE_SHOW_ACTION_TIT = true;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    void shootMe(const engine::RaycastHit& hit, bool withSound, bool hitEffect, bool isHitCenter);
    bool canAddHole() const;
    void playShowAction();
    void playHideAction();
    void playHitEffect();
    void updateHpBar();
    void updateBloodNumber();
    void showNumberBloodAction();
    void setLast(bool isLast) { isLastOfRound = isLast; }
    bool isDestoryed() const { return m_isDestoyed; }
    void checkInScreenChange();
    // Returns the bullet holes under the target to their pool.
    void recycleBeforeDestroy();

    // Objects under a target whose name contains this are bullet holes of the hole pool.
    static constexpr const char* kBulletHoleName = "BulletHole";

private:
    void breakTarget(bool withSound);
    void finishKill();
    void hitEffect1(engine::GameObject& stand);
    void hitEffect2();
    bool inView() const;
    engine::Tween showTween_;
};
