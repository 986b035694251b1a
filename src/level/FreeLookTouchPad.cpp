/*
 * Turns finger drags on the pad into crosshair movement. Start hooks four handlers onto the
 * object's event relay; press and release switch the level model's inTouch flag, each with a scale
 * tween and a tip message. onBeginDrag stores the starting position, then each onDrag passes the
 * step since mLastPos through moveFor, clamps the result to the pad and stores the new position.
 * Without the begin call the first step would be measured from a stale point.
 */
#include "level/FreeLookTouchPad.h"
#include "level/NewLevelMessages.h"

#include <algorithm>
#include <cmath>

#include "config/NewShootDefines.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/RefVisitor.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenShortcuts.h"
#include "frame/messages/MessageCenter.h"
#include "frame/core/UGUIEventSystem.h"
#include "level/NewLevelModel.h"
#include "player/PlayerDataModel.h"

ZORV_REGISTER_COMPONENT(FreeLookTouchPad)

void FreeLookTouchPad::readFields(const engine::FieldReader& r) {
    r.get("MIN_SPEED", MIN_SPEED);
    r.get("MAX_SPEED", MAX_SPEED);
    r.get("USE_SPEED", USE_SPEED);
}

void FreeLookTouchPad::visitRefs(engine::RefVisitor& v) {
    v.ref("archorView", archorView);
    v.ref("mAimRect", mAimRect);
    v.ref("mRect", mRect);
}

void FreeLookTouchPad::Start() {
    if (!mRect) mRect = &gameObject();
    UGUIEventSystem* relay = UGUIEventSystem::Get(&gameObject());
    relay->onPressHandler.push_back([this](engine::GameObject* o) { onPress(o); });
    relay->onEndPressHandler.push_back([this](engine::GameObject* o) { onRelease(o); });
    relay->onBeginDragHandler.push_back([this](const engine::PointerEventData& e) { onBeginDrag(e); });
    relay->onDragHandler.push_back([this](const engine::PointerEventData& e) { onDrag(e); });
    mBound = true;
}

void FreeLookTouchPad::OnDestroy() {
    if (!mBound) return;
    // The handlers capture this component, so they must leave the relay before it goes.
    if (auto* relay = gameObject().GetComponent<UGUIEventSystem>()) {
        relay->onPressHandler.clear();
        relay->onEndPressHandler.clear();
        relay->onBeginDragHandler.clear();
        relay->onDragHandler.clear();
    }
    mBound = false;
}

void FreeLookTouchPad::onPress(engine::GameObject*) {
    NewLevelModel::_Instance().inTouch = true;
    if (archorView) engine::DOScale(archorView->transform(), 0.9f, 0.1f).SetEase(engine::Ease::OutSine);
    MessageCenter::_Instance().SendMsg(NewLevelMessages::nl_offTouchTip);
}

void FreeLookTouchPad::onRelease(engine::GameObject*) {
    NewLevelModel::_Instance().inTouch = false;
    if (archorView) engine::DOScale(archorView->transform(), 1.0f, 0.1f).SetEase(engine::Ease::OutSine);
    MessageCenter::_Instance().SendMsg(NewLevelMessages::nl_onTouchTip);
}

void FreeLookTouchPad::onBeginDrag(const engine::PointerEventData& e) { mLastPos = e.position; }

glm::vec2 FreeLookTouchPad::moveFor(glm::vec2 delta, float frameSeconds) const {
    if (!PlayerDataModel::_Instance().IsOptimizeTouch()) return delta * 2.0f;
    // A frame of no length (a paused or first frame) counts as the slowest finger.
    float v = MIN_SPEED;
    // With the defaults 260 and 440, a step of 10 units in 0.02 s is 500 a second and is clamped
    // to 440, so v / MIN_SPEED runs from 1 to about 1.69. MIN_SPEED must not be zero nor above
    // MAX_SPEED.
    if (frameSeconds > 1e-6f) v = std::clamp(std::sqrt(delta.x * delta.x + delta.y * delta.y) / frameSeconds, MIN_SPEED, MAX_SPEED);
    return delta * (NewShootDefines::TOUCH_SENSITIVITY * v / MIN_SPEED + 1.0f);
}

void FreeLookTouchPad::onDrag(const engine::PointerEventData& e) {
    if (!archorView || !archorView->rectTransform()) return;
    const glm::vec2 delta = e.position - mLastPos;
    // The finger's speed is measured on real time: slow motion must not make aiming jumpy.
    const glm::vec2 move = moveFor(delta, engine::Time::unscaledDeltaTime());
    engine::RectTransform& aim = *archorView->rectTransform();
    // Ends tweens on the crosshair before its position is read, since a running recoil tween would
    // pull against the finger.
    if (NewShootDefines::LEVEL_USE_RECOIL == 1 && NewShootDefines::REMOVE_RECOIL_WHEN_TOUCH == 1) engine::DOKill(&aim);
    glm::vec2 size(0);
    if (mRect && mRect->rectTransform()) size = mRect->rectTransform()->rect().size();
    glm::vec2 p = aim.anchoredPosition() + move;
    // With no pad rect, size stays zero and the crosshair is pinned to (0, 30).
    p.x = std::clamp(p.x, -size.x / 2, size.x / 2);
    // The vertical range is shifted up by 30: a pad 400 high allows -170 to 230.
    p.y = std::clamp(p.y, 30 - size.y / 2, size.y / 2 + 30);
    aim.setAnchoredPosition(p);
    mLastPos = e.position;
}
