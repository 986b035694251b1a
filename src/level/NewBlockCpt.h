#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/scene3d/Physics.h"
#include "engine/time/Scheduler.h"

namespace engine {
class Camera;
class Highlight;
}  // namespace engine

// An obstacle of the shooting level: it takes bullets in a target's cell and answers by
// its hit type: steel plates just clang (1, 5), a marked obstacle warns once and loses
// the level when hit again (2), a flash obstacle whites the screen out (3), a smoke
// obstacle puffs a cloud (4). While it answers it is busy and cannot be hit.
class NewBlockCpt : public engine::Component {
    ZORV_COMPONENT(NewBlockCpt)
public:
    void readFields(const engine::FieldReader& r) override;
    void visitRefs(engine::RefVisitor& v) override;

    // How long each kind stays busy after a hit.
    static constexpr float kWarnBusy = 1.0f;
    static constexpr float kFlashBusy = 3.6f;
    static constexpr float kSmokeBusy = 5.0f;
    static constexpr float kSteelBusy = 0.2f;
    static constexpr float kIronTipPause = 3.0f;
    static constexpr float kBreakAniTime = 0.67f;
    static constexpr float kCommonAniTime = 1.33f;

    float tagId = 0;
    float startX = 1;
    bool m_isDestoyed = false;  // busy
    glm::vec3 m_initRotation{0.0f};
    int m_blockType = 0;
    int m_blockHitType = 1;  // NewBlockType
    engine::GameObject* commonAni = nullptr;
    engine::GameObject* leg = nullptr;
    engine::GameObject* ani = nullptr;
    engine::GameObject* thing = nullptr;
    engine::Camera* mCamera = nullptr;
    bool m_isHiding = false;
    bool m_isShow = false;
    bool m_isShowing = false;
    glm::vec3 m_actionPos{0.0f};
    bool m_scheduleShowAfterHide = false;
    int m_hitCount = 0;
    bool m_hitCountEnable = true;
    bool mHasLeg = false;
    engine::GameObject* mTransfromActionTick = nullptr;
    float mActionScaleZ = 1;
    bool mIsGuideMode = false;
    bool mHasAddCrack = false;
    engine::GameObject* m_crack = nullptr;
    engine::Highlight* m_high = nullptr;
    bool mCanDestroy = true;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void shootMe(const engine::RaycastHit& hit, bool withSound);
    bool canHit() const;
    void reSet();
    void refreshLegInfo();
    bool hasLeg() const { return mHasLeg; }
    void playShowAction();
    bool playHideAction(bool dryRun);
    void showBlockAfterAction(float x, float y, float z);
    void setGuideMode() { mIsGuideMode = true; }
    void allowDestroy(bool value) { mCanDestroy = value; }
    bool isDestoryed() const { return m_isDestoyed; }
    void shake();
    void broken();
    void destroyCrack();

    // The smoke cloud child of a smoke obstacle.
    static constexpr const char* kSmokeChild = "smoke";

private:
    void hitMustNotHit(const engine::RaycastHit& hit, bool withSound);
    void hitFlash(bool withSound);
    void hitSmoke(bool withSound);
    void hitSteel(bool withSound);
    void addCrack(const engine::RaycastHit& hit);
    void removeOrHide(engine::GameObject* obj, float after = 0);
    void endBusyAfter(float seconds);
    void recycleHoles(bool hideOnly);
    engine::TaskHandle busyTask_;
    engine::TaskHandle ironTask_;
};
