#include "range/RangeAimUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/sound/VibrationManager.h"
#include "config/WeaponModel.h"
#include "range/RangeFx.h"
#include "range/RangeModel.h"
#include "frame/messages/RangeMessages.h"
#include "frame/messages/ModeMessages.h"

ZORV_REGISTER_COMPONENT(RangeAimUI)

void RangeAimUI::readFields(const engine::FieldReader& r) {
    std::string type;
    if (r.get("mShowType", type)) mShowType = type == "LEVEL" ? SHOW_TYPE::LEVEL : SHOW_TYPE::RANGE;
}

void RangeAimUI::Awake() {
    if (inited_) return;
    inited_ = true;
    if (engine::GameObject* page = gameObject().parent()) {
        target = page->Find("Target");
        targetGem = page->Find("img_bigGem");
    }
    build();
    auto& mc = MessageCenter::_Instance();
    mc.AddListener(msg::shoot_fire, MsgHandler(this, &RangeAimUI::onShootFire));
    mc.AddListener(msg::shoot_press, MsgHandler(this, &RangeAimUI::onShootPress));
    mc.AddListener(msg::shoot_start, MsgHandler(this, &RangeAimUI::onShootStart));
    mc.AddListener(msg::UI_pause_exit, MsgHandler(this, &RangeAimUI::onPauseExit));
}

void RangeAimUI::refreshOpenPage() { refreshWeapon(); }

void RangeAimUI::onShootFire(const KeyAndValue*) { fire(); }

void RangeAimUI::onShootPress(const KeyAndValue* kv) { pressPower = RangeFx::valueFloat(kv, 0); }

void RangeAimUI::onShootStart(const KeyAndValue*) {
    stopAll();
    startDrift();
}

void RangeAimUI::onPauseExit(const KeyAndValue*) {
    if (RangeModel::_Instance().isLive(&gameObject())) stopAll();
}

void RangeAimUI::fire() {
    RangeModel& m = RangeModel::_Instance();
    if (m.gameState != SHOOT_STATE::SHOOTING && m.gameState != SHOOT_STATE::GEM_BONUS) return;
    VibrationManager::Vibrate(!(mUseWeapon && mUseWeapon->isComboGun));
    if (m.bulletClip <= 0) return;
    m.setBulletClip(m.bulletClip - 1);
    auto& mc = MessageCenter::_Instance();
    glm::vec2 hit;
    if (m.gameState == SHOOT_STATE::SHOOTING && rayCast(target, hit)) {
        KeyAndValue kv(std::string("hit"), std::any(hit));
        mc.SendMsg(msg::hit, kv);
        kick();
        return;
    }
    if (m.gameState == SHOOT_STATE::GEM_BONUS && rayCast(targetGem, hit)) {
        mc.SendMsg(msg::hitGem);
        kick();
        return;
    }
    mc.SendMsg(msg::miss);
    kick();
}
