/*
 * Ends a placed effect by messaging its pool. StartWork arms a timer, and the timer or
 * forceRecycle, whichever comes first, runs recycle, which picks the message from the object's
 * name.
 */
#include "level/DecalDestroyer.h"
#include "level/NewLevelMessages.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"

ZORV_REGISTER_COMPONENT(DecalDestroyer)

void DecalDestroyer::readFields(const engine::FieldReader& r) { r.get("lifeTime", lifeTime); }

void DecalDestroyer::StartWork() {
    // Placing the effect again before its return restarts the full lifeTime.
    stopTask(mTask);
    mWorking = true;
    mTask = delay(lifeTime, [this] { recycle(); });
}

void DecalDestroyer::forceRecycle() {
    if (!mWorking) return;
    stopTask(mTask);
    recycle();
}

void DecalDestroyer::recycle() {
    if (!mWorking) return;
    mWorking = false;
    mTask = {};
    engine::GameObject* self = &gameObject();
    const std::string& name = self->name();
    // A name holding neither text leaves this null: nothing is sent, yet the placement still ends.
    const char* msg = nullptr;
    if (name.find("Gun_SparkExplosion") != std::string::npos) msg = NewLevelMessages::pool_recycle_glow;
    else if (name.find("BulletHole") != std::string::npos) msg = NewLevelMessages::pool_recycle_hole;
    if (msg) MessageCenter::_Instance().SendMsg(msg, KeyAndValue(std::string(), self));
}
