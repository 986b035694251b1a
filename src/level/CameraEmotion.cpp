/*
 * Moves the level camera from round to round and holds the level paused on the way. ChangeToRound
 * pauses the model, plays the move and sets a watchdog; the clip's end event or the watchdog calls
 * arrived, which lifts the pause and sends the round message. mMoving lets the first report
 * through and drops later ones. Separately, the field of view is fitted at Start, and Update
 * copies a helper object's x scale into the game's time scale.
 */
#include "level/CameraEmotion.h"
#include "level/NewLevelMessages.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/RefVisitor.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/scene3d/AnimationClip.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/Camera.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/UI.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/sound/MediaManager.h"
#include "frame/messages/MessageCenter.h"
#include "level/NewLevelModel.h"

ZORV_REGISTER_COMPONENT(CameraEmotion)

void CameraEmotion::readFields(const engine::FieldReader& r) {
    r.get("SLOW_MOVE_POS", SLOW_MOVE_POS);
}

void CameraEmotion::visitRefs(engine::RefVisitor& v) {
    v.ref("mCamra", mCamra);
    v.ref("mAnimator", mAnimator);
    v.ref("mTimeScaleHelper", mTimeScaleHelper);
}

void CameraEmotion::methods(engine::MethodSink& m) {
    // Animation events find their handler by these names. ChangeToRound looks for the prefix
    // onMoveToPos in a clip's events, so a renamed arrival handler would make it treat the move as
    // one that never reports.
    m.add("onMoveToPos1", [this] { onMoveToPos1(); });
    m.add("onMoveToPos2", [this] { onMoveToPos2(); });
    m.add("onMoveToPos3", [this] { onMoveToPos3(); });
    m.add("onMoveToPos4", [this] { onMoveToPos4(); });
    m.add("onMoveToPos5", [this] { onMoveToPos5(); });
    m.add("onMoveToPosBoss", [this] { onMoveToPosBoss(); });
    m.add("onBtn2", [this] { if (mAnimator) mAnimator->Play("pos2"); });
    m.add("onBtn3", [this] { if (mAnimator) mAnimator->Play("pos3"); });
    m.add("onShoot", [] {
        if (engine::SceneManager::get().IsSceneLoaded("Main")) MediaManager::PlaySound(RES_SOUND_TYPE::SHOOT_GUN_4);
        else engine::Log::info("请从Main场景启动才能播放音效");  // "start from the main scene to hear sounds"
    });
    m.add("onExit", [] {
        if (engine::SceneManager::get().IsSceneLoaded("Main")) engine::SceneManager::get().UnloadScene("Level");
        else engine::Log::info("请从Main场景启动再退出");  // "start from the main scene to leave"
    });
}

void CameraEmotion::Awake() {
    if (!mCamra) mCamra = gameObject().GetComponent<engine::Camera>();
    if (!mAnimator) mAnimator = gameObject().GetComponent<engine::Animator>();
    // Kept apart from the live value so that MainCameraAdjust scales the authored angle and not an
    // already fitted one.
    if (mCamra) mAuthoredFov = mCamra->fieldOfView;
}

void CameraEmotion::Start() { MainCameraAdjust(); }

void CameraEmotion::MainCameraAdjust() {
    const glm::vec2 screen = engine::UI::screenSize();
    if (!mCamra || screen.x <= 0 || screen.y <= 0) return;
    mCWidth = screen.x;
    mCHeight = screen.y;
    // A narrower screen gets a larger angle: 1080 by 2160 is 0.5, so 60 degrees become 0.5634 /
    // 0.5 * 60, about 67.6.
    mFOV = kReferenceAspect / (screen.x / screen.y) * mAuthoredFov;
    mCamra->fieldOfView = mFOV;
}

void CameraEmotion::Update(float) {
    if (mTimeScaleHelper) engine::Time::setTimeScale(mTimeScaleHelper->transform().localScale().x);
}

void CameraEmotion::OnDestroy() {
    // The level leaves; the main screen runs at normal speed.
    if (mTimeScaleHelper) engine::Time::setTimeScale(1.0f);
    if (mMoving) MediaManager::stopSound(RES_SOUND_TYPE::NL_WALK);
}

std::string CameraEmotion::moveStateFor(int n, bool bossLevel) {
    // Round 5 of a boss level gives "posboss"; round 5 elsewhere gives "pos5".
    if (n == 5 && bossLevel) return "posboss";
    return "pos" + std::to_string(n);
}

void CameraEmotion::ChangeToRound(int n) {
    // Also switches the animator back on, which the isActiveAndEnabled test below depends on.
    releaseFocus();
    NewLevelModel& model = NewLevelModel::_Instance();
    const std::string state = moveStateFor(n, model.isBossLevel());
    model.isPause = true;
    mMoving = true;
    mMovingTo = n;
    MediaManager::PlaySound(RES_SOUND_TYPE::NL_WALK, true);
    // The watchdog of an earlier move must not report its round while this one is under way.
    stopTask(mWatchdog);

    const engine::AnimationClip* clip = mAnimator ? mAnimator->clip(state) : nullptr;
    bool hasEndEvent = false;
    if (clip)
        for (const auto& e : clip->events)
            if (e.function.rfind("onMoveToPos", 0) == 0) hasEndEvent = true;
    // A clip is found only through a non-null animator, so the last test may use mAnimator.
    if (!clip || !hasEndEvent || !mAnimator->isActiveAndEnabled()) {
        // Without its move or its arrival event the round would never start.
        engine::Log::warn("CameraEmotion: move \"" + state + "\" is missing or never reports; placing the camera");
        placeAtEndPose(state);
        // Reported after the caller has prepared the round, as a real arrival would be.
        mWatchdog = delay(0.0f, [this, n] { arrived(n); }, engine::TimeMode::Unscaled);
        return;
    }
    mAnimator->Play(state);
    // Real time: a stalled time scale must not stall the level.
    mWatchdog = delay(clip->length + kMoveWatchdogMargin, [this, n, state] {
        // A 2 second clip gets here after 2.5 seconds. A move that has arrived or been replaced is
        // left alone.
        if (!mMoving || mMovingTo != n) return;
        engine::Log::warn("CameraEmotion: move \"" + state + "\" overran; placing the camera");
        placeAtEndPose(state);
        arrived(n);
    }, engine::TimeMode::Unscaled);
}

void CameraEmotion::placeAtEndPose(const std::string& state) {
    if (mAnimator && mAnimator->clip(state)) {
        mAnimator->Play(state, 1.0f);
        // Writes the end pose to the camera before Stop ends playback; without it the camera could
        // stay where it was.
        mAnimator->apply();
        mAnimator->Stop();
        return;
    }
    // No clip: the scene keeps a marker of each round's camera pose.
    engine::GameObject* marker = engine::SceneManager::get().Find("CameraPoints/" + state);
    if (!marker) return;
    transform().setPosition(marker->transform().position());
    transform().setRotation(marker->transform().rotation());
}

void CameraEmotion::arrived(int n) {
    if (!mMoving) return;  // reported already (event and watchdog both fired)
    mMoving = false;
    stopTask(mWatchdog);
    roundIdx = n;
    // The pause is lifted before the message goes out, so its listeners find the level running and
    // roundIdx up to date.
    NewLevelModel::_Instance().isPause = false;
    MediaManager::stopSound(RES_SOUND_TYPE::NL_WALK);
    MessageCenter::_Instance().SendMsg(NewLevelMessages::nl_round_change_done, KeyAndValue(std::string("1"), n));
}

void CameraEmotion::FocusObject(engine::GameObject*) {
    // The close-up of the last target is not played: the level keeps its pace.
}

void CameraEmotion::releaseFocus() {
    // A tween still running on the camera would fight with the move or pose that follows.
    engine::DOKill(&transform());
    if (mAnimator) mAnimator->setEnabled(true);
    if (!mIsSlowMode) return;
    if (SLOW_MOVE_POS) {
        engine::DOMove(transform(), m_cameraSlowPos, 0.1f);
        engine::DOLocalRotate(transform(), m_cameraSlowRotation, 0.1f);
    }
    if (mTimeScaleHelper) engine::DOScaleX(mTimeScaleHelper->transform(), 1.0f, 0.1f).SetEase(engine::Ease::OutSine);
    mIsSlowMode = false;
}
