#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Animator;
class Camera;
class GameObject;
}  // namespace engine

// The level camera: fits the field of view to the screen, walks between the rounds'
// positions with its authored moves, reports each arrival and drives the game's time
// scale. An arrival is reported once per move, by the move's end event or, when the
// move or its event is missing or never ends, by the camera itself.
class CameraEmotion : public engine::Component {
    ZORV_COMPONENT(CameraEmotion)
public:
    // Longest a move may overrun its clip before the camera reports it anyway.
    static constexpr float kMoveWatchdogMargin = 0.5f;
    // 640 / 1136: the screen shape the field of view was authored for.
    static constexpr float kReferenceAspect = 0.5633803f;

    void readFields(const engine::FieldReader& r) override;
    void visitRefs(engine::RefVisitor& v) override;
    void methods(engine::MethodSink& m) override;
    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    engine::Camera* mCamra = nullptr;
    engine::Animator* mAnimator = nullptr;
    engine::GameObject* mTimeScaleHelper = nullptr;
    int roundIdx = 0;
    float mCWidth = 0, mCHeight = 0;
    engine::Sequence mSequence;
    float mFOV = 1;
    glm::vec3 m_cameraSlowPos{0.0f};
    glm::vec3 m_cameraSlowRotation{0.0f};
    bool SLOW_MOVE_POS = false;
    bool mIsSlowMode = false;

    void MainCameraAdjust();
    void ChangeToRound(int n);
    void FocusObject(engine::GameObject* view);
    void releaseFocus();
    bool isSlowMode() const { return mIsSlowMode; }
    bool isMoving() const { return mMoving; }

    void onMoveToPos1() { arrived(1); }
    void onMoveToPos2() { arrived(2); }
    void onMoveToPos3() { arrived(3); }
    void onMoveToPos4() { arrived(4); }
    void onMoveToPos5() { arrived(5); }
    void onMoveToPosBoss() { arrived(5); }

    // The move state that takes the camera to round n.
    static std::string moveStateFor(int n, bool bossLevel);

private:
    void arrived(int n);
    void placeAtEndPose(const std::string& state);
    float mAuthoredFov = 60;
    bool mMoving = false;
    int mMovingTo = 0;
    engine::TaskHandle mWatchdog;
};
