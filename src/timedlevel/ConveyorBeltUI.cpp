/*
 * Spins a belt's four gears when shooting starts. Awake looks the gears up and subscribes to
 * shoot_start, whose handler gives each gear found an endless rotation tween. The listening_ flag
 * pairs that subscription with its removal in OnDestroy.
 */
#include "timedlevel/ConveyorBeltUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "frame/messages/MessageCenter.h"
#include "frame/messages/RangeMessages.h"

ZORV_REGISTER_COMPONENT(ConveyorBeltUI)

void ConveyorBeltUI::Awake() {
    const char* names[] = {"Gear1", "Gear2", "Gear1_1", "Gear2_2"};
    for (int i = 0; i < 4; ++i) mGears[i] = gameObject().Find(names[i]);
    if (listening_) return;
    listening_ = true;
    MessageCenter::_Instance().AddListener(msg::shoot_start, MsgHandler(this, &ConveyorBeltUI::onShootStart));
}

void ConveyorBeltUI::OnDestroy() {
    if (!listening_) return;
    listening_ = false;
    MessageCenter::_Instance().RemoveListener(msg::shoot_start, MsgHandler(this, &ConveyorBeltUI::onShootStart));
}

void ConveyorBeltUI::onShootStart(const KeyAndValue*) { startTurning(); }

void ConveyorBeltUI::startTurning() {
    for (int i = 0; i < 4; ++i) {
        if (!mGears[i]) continue;
        engine::Transform& t = mGears[i]->transform();
        // A repeated shoot_start would otherwise stack a second spin on the gear; this finds the
        // old one through the SetTarget below.
        engine::DOKill(&t);
        // Relative, incremental loops carry on from the last angle, so the gear doesn't jump back.
        engine::DOLocalRotate(t, {0, 0, i < 2 ? -360.0f : 360.0f}, kTurnSeconds, engine::RotateMode::FastBeyond360)
            .SetRelative()
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Incremental)
            .SetTarget(&t);
    }
}
