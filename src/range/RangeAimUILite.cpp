/*
 * Drives the practice sight from the demo messages. A fire message ray-casts the target, reports a
 * hit only when the ray lands, then plays the kick and the vibration either way. A press message
 * stores the pull strength, a start message rereads the weapon and restarts the drift, and the
 * completion message stops the motion.
 */
#include "range/RangeAimUILite.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/sound/VibrationManager.h"
#include "config/WeaponModel.h"
#include "range/RangeFx.h"
#include "frame/messages/RangeMessages.h"

ZORV_REGISTER_COMPONENT(RangeAimUILite)

void RangeAimUILite::Awake() {
    if (inited_) return;
    inited_ = true;
    if (engine::GameObject* page = gameObject().parent()) target = page->Find("Target");
    build();
    auto& mc = MessageCenter::_Instance();
    mc.AddListener(msg::shoot_fire_demo, MsgHandler(this, &RangeAimUILite::onFire));
    mc.AddListener(msg::shoot_press_demo, MsgHandler(this, &RangeAimUILite::onPress));
    mc.AddListener(msg::shoot_start_demo, MsgHandler(this, &RangeAimUILite::onStart));
    mc.AddListener(msg::comboGunGuideComplete, MsgHandler(this, &RangeAimUILite::onComplete));
}

void RangeAimUILite::fire() {
    glm::vec2 hit;
    if (rayCast(target, hit)) {
        // The point is stored as exactly glm::vec2 inside the std::any, so a listener has to ask
        // for that type.
        KeyAndValue kv(std::string(" "), std::any(hit));
        MessageCenter::_Instance().SendMsg(msg::hit_demo, kv);
    }
    kick();
    VibrationManager::Vibrate(!(mUseWeapon && mUseWeapon->isComboGun));
}

void RangeAimUILite::onFire(const KeyAndValue*) { fire(); }
void RangeAimUILite::onPress(const KeyAndValue* kv) { pressPower = RangeFx::valueFloat(kv, 0); }
void RangeAimUILite::onStart(const KeyAndValue*) {
    refreshWeapon();
    stopAll();
    startDrift();
}
void RangeAimUILite::onComplete(const KeyAndValue*) { stopAll(); }
