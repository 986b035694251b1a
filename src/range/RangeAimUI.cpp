/*
 * Turns fire messages into shots for two modes. On the range a shot takes a bullet, casts a ray at
 * the target that the game state calls for and sends a hit, gem hit or miss; in a level it sends
 * the sight's world position and leaves the outcome to the listeners. Awake must run first, since
 * it finds the targets and adds the listeners through which shots and drift are started.
 */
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
#include "frame/messages/TimedLevelMessages.h"
#include "frame/host/GameHost.h"
#include "frame/pages/UIHelper.h"

ZORV_REGISTER_COMPONENT(RangeAimUI)

void RangeAimUI::readFields(const engine::FieldReader& r) {
    std::string type;
    // Text other than "LEVEL" means RANGE; without the field the mode stays as it was.
    if (r.get("mShowType", type)) mShowType = type == "LEVEL" ? SHOW_TYPE::LEVEL : SHOW_TYPE::RANGE;
}

void RangeAimUI::Awake() {
    // Keeps a repeated call from running build() and adding the listeners again.
    if (inited_) return;
    inited_ = true;
    if (engine::GameObject* page = gameObject().parent()) {
        target = page->Find("Target");
        targetGem = page->Find("img_bigGem");
    }
    build();
    if (mShowType == SHOW_TYPE::LEVEL) {
        // The conveyor's targets, not a ring target, set the travel.
        maxY = minY + 256.0f;
        ratio = 256.0f * 0.5f / 6.0f;
    }
    auto& mc = MessageCenter::_Instance();
    mc.AddListener(msg::shoot_fire, MsgHandler(this, &RangeAimUI::onShootFire));
    mc.AddListener(msg::shoot_press, MsgHandler(this, &RangeAimUI::onShootPress));
    mc.AddListener(msg::shoot_start, MsgHandler(this, &RangeAimUI::onShootStart));
    mc.AddListener(msg::UI_pause_exit, MsgHandler(this, &RangeAimUI::onPauseExit));
    if (mShowType == SHOW_TYPE::LEVEL) {
        mc.AddListener(msg::game_level_start, MsgHandler(this, &RangeAimUI::onLevelStart));
        mc.AddListener(msg::UI_aim_refreshPosY, MsgHandler(this, &RangeAimUI::onRefreshPosY));
    }
}

void RangeAimUI::methods(engine::MethodSink& m) { m.add("refreshOpenPage", [this] { refreshOpenPage(); }); }

void RangeAimUI::onLevelStart(const KeyAndValue*) {
    stopAll();
    startDrift();
}

void RangeAimUI::onRefreshPosY(const KeyAndValue* kv) {
    if (const float* y = kv ? kv->get<float>() : nullptr) restAtWorldY(*y);
}

void RangeAimUI::restAtWorldY(float y) {
    engine::GameObject* parent = gameObject().parent();
    engine::Transform& t = gameObject().transform();
    const glm::vec2 world = UIHelper::LocalToWorld(parent, glm::vec2(t.localPosition()));
    // The sight's own world x goes back in with the new y, so both are converted as one point.
    const glm::vec2 local = UIHelper::WorldToLocal(parent, {world.x, y});
    stopAll();
    t.setLocalPosition(local.x, local.y, t.localPosition().z);
    // The rest point, and the kick's travel above it, move with the sight.
    aimOriginPos = local;
    // A local y of 100 gives a travel from 100 to 356.
    minY = local.y;
    maxY = minY + 256.0f;
    startX = local.x;
}

void RangeAimUI::refreshOpenPage() { refreshWeapon(); }

void RangeAimUI::onShootFire(const KeyAndValue*) { fire(); }

void RangeAimUI::onShootPress(const KeyAndValue* kv) { pressPower = RangeFx::valueFloat(kv, 0); }

void RangeAimUI::onShootStart(const KeyAndValue*) {
    // In a level the drift waits for game_level_start instead.
    if (mShowType == SHOW_TYPE::LEVEL) return;
    stopAll();
    startDrift();
}

void RangeAimUI::onPauseExit(const KeyAndValue*) {
    if (RangeModel::_Instance().isLive(&gameObject())) stopAll();
}

void RangeAimUI::fireAtLevel() {
    GameHost& host = GameHost::get();
    if (!host.timedLevelShooting()) return;
    // Comes before the clip test, so firing with an empty clip still vibrates. Without a weapon
    // the argument is true, as for a gun that is not a combo gun.
    VibrationManager::Vibrate(!(mUseWeapon && mUseWeapon->isComboGun));
    const int clip = host.timedLevelClip();
    if (clip <= 0) return;
    // Lowered before the message goes out, so its listeners already find the new count; a clip of
    // 1 still shoots and leaves 0.
    host.setTimedLevelClip(clip - 1);
    const glm::vec2 at = UIHelper::LocalToWorld(gameObject().parent(), glm::vec2(gameObject().transform().localPosition()));
    KeyAndValue kv(std::string("hit"), std::any(at));
    MessageCenter::_Instance().SendMsg(msg::game_level_hit, kv);
    kick();
}

void RangeAimUI::fire() {
    if (mShowType == SHOW_TYPE::LEVEL) {
        fireAtLevel();
        return;
    }
    RangeModel& m = RangeModel::_Instance();
    if (m.gameState != SHOOT_STATE::SHOOTING && m.gameState != SHOOT_STATE::GEM_BONUS) return;
    VibrationManager::Vibrate(!(mUseWeapon && mUseWeapon->isComboGun));
    if (m.bulletClip <= 0) return;
    m.setBulletClip(m.bulletClip - 1);
    auto& mc = MessageCenter::_Instance();
    glm::vec2 hit;
    // While SHOOTING the gem is not tested, and in GEM_BONUS the ordinary target is not, so a shot
    // at the other one ends as a miss.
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
    // A miss has used up its bullet too, and kicks just as a hit does.
    mc.SendMsg(msg::miss);
    kick();
}
