/*
 * Runs an obstacle's life: a bullet enters through shootMe, which marks it busy, counts the hit
 * and hands over to the answer for its hit type. A delayed task later ends the busy state, unless
 * the obstacle breaks. An obstacle with a leg can also swing up and down, and a hide swing leads
 * into a show swing if showBlockAfterAction booked one. mCanDestroy decides whether breaking
 * destroys the parts or hides them, and reSet brings hidden ones back. News for the rest of the
 * level goes out as messages.
 */
#include "level/NewBlockCpt.h"

#include <any>
#include <vector>

#include "config/NewShootDefines.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/RefVisitor.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Highlight.h"
#include "engine/scene3d/ParticleSystem.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "frame/core/ResourceManager.h"
#include "frame/core/UIDefine.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/pages/ToastMessage.h"
#include "frame/text/GameText.h"
#include "level/LevelRandom.h"
#include "level/NewLevelMessages.h"
#include "level/NewLevelModel.h"
#include "level/NewTargetCpt.h"
#include "player/PlayerDataModel.h"

ZORV_REGISTER_COMPONENT(NewBlockCpt)

namespace msg = NewLevelMessages;
using engine::GameObject;

namespace {
// The pools' messages: the object to take back.
void send(const char* name, std::any value) {
    KeyAndValue kv(std::string(), std::move(value));
    MessageCenter::_Instance().SendMsg(name, kv);
}

GameObject* childNamed(GameObject& obj, const char* name) {
    for (const auto& c : obj.children())
        if (c->name() == name) return c.get();
    return nullptr;
}

// Collects descendants whose name contains part, without looking inside a match. Callers gather
// the list first and send the objects off afterwards, so a receiver that moves an object cannot
// disturb the walk over the children.
void collectNamed(GameObject& obj, const char* part, std::vector<GameObject*>& out) {
    for (const auto& c : obj.children()) {
        if (c->destroyed()) continue;
        if (c->name().find(part) != std::string::npos) out.push_back(c.get());
        else collectNamed(*c, part, out);
    }
}

const CBlockConfig* kindOf(int blockType) { return NewShootDefines::blockConfig.find(blockType); }
}  // namespace

void NewBlockCpt::readFields(const engine::FieldReader& r) {
    r.get("tagId", tagId);
    r.get("m_blockType", m_blockType);
    r.get("m_blockHitType", m_blockHitType);
}

void NewBlockCpt::visitRefs(engine::RefVisitor& v) {
    v.ref("commonAni", commonAni);
    v.ref("leg", leg);
    v.ref("ani", ani);
    v.ref("thing", thing);
    v.ref("mCamera", mCamera);
    v.ref("m_high", m_high);
}

void NewBlockCpt::Awake() {
    // This rotation is the rest pose to which shake and reSet return, so it has to be read before
    // a tween turns the obstacle.
    m_initRotation = transform().localEulerAngles();
    if (gameObject().childCount() > 0) {
        mTransfromActionTick = gameObject().GetChild(0);
        mActionScaleZ = mTransfromActionTick->transform().localScale().z;
    }
    if (!thing) thing = childNamed(gameObject(), "thing");
    if (!ani) ani = childNamed(gameObject(), "ani");
    if (!commonAni) commonAni = gameObject().Find("commonAni");
}

void NewBlockCpt::Start() {
    refreshLegInfo();
    if (!m_high) m_high = gameObject().GetComponentInChildren<engine::Highlight>(true);
}

void NewBlockCpt::refreshLegInfo() {
    // Searches direct children only and overwrites a leg set in the prefab. mHasLeg then decides
    // whether the show and hide swings do anything.
    leg = childNamed(gameObject(), "Leg");
    mHasLeg = leg != nullptr;
}

void NewBlockCpt::OnDestroy() {
    if (m_blockHitType == 4)
        if (const CBlockConfig* k = kindOf(m_blockType)) k->stopHitSound();
    if (m_high) m_high->SetFlashing(false);
    // Bullet holes are pooled objects hanging below the obstacle. They are handed back here, as
    // they would otherwise be destroyed along with it.
    recycleHoles(false);
}

bool NewBlockCpt::canHit() const {
    // Types 1 to 5 are those that shootMe has an answer for. Ask here first: with another type
    // shootMe would still set the busy flag, and no task would clear it.
    return !m_isDestoyed && !m_isShowing && m_blockHitType >= 1 && m_blockHitType <= 5;
}

// ---- Hits ----

void NewBlockCpt::shootMe(const engine::RaycastHit& hit, bool withSound) {
    if (m_isDestoyed || m_isShowing || !gameObject().activeInHierarchy()) return;
    const CBlockConfig* kind = kindOf(m_blockType);
    if (withSound && kind) kind->playHitSound();
    m_isDestoyed = true;
    // The count must be settled before the switch, because the answers read it. Guide mode pins it
    // to 1, so a type 2 obstacle keeps warning however often it is hit. Otherwise it stands still
    // while m_hitCountEnable is off.
    if (mIsGuideMode) m_hitCount = 1;
    else if (m_hitCountEnable) ++m_hitCount;
    switch (m_blockHitType) {
    case 2: hitMustNotHit(hit, withSound); break;
    case 3: hitFlash(withSound); break;
    case 4: hitSmoke(withSound); break;
    case 1:
    case 5: hitSteel(withSound); break;
    default: break;
    }
}

void NewBlockCpt::endBusyAfter(float seconds) {
    // One busy task at a time: an older one still waiting would free the obstacle too early.
    stopTask(busyTask_);
    busyTask_ = delay(seconds, [this] { m_isDestoyed = false; });
}

void NewBlockCpt::hitMustNotHit(const engine::RaycastHit& hit, bool withSound) {
    engine::Log::info("----击中-----X靶");  // "hit: marked obstacle"
    NewLevelModel& model = NewLevelModel::_Instance();
    if (withSound) model.callUseGunVibrate(true);
    if (m_hitCount == 1) {
        ToastMessage::showLevelToast(GameText::getText(mIsGuideMode ? "new_level_x_tip" : "new_level_x_tip2"), false, 0);
        endBusyAfter(kWarnBusy);
        if (!mHasAddCrack) addCrack(hit);
        shake();
        return;
    }
    // From here on the obstacle breaks. No busy task is started, so the flag stays set and further
    // bullets are refused until reSet.
    if (m_high) m_high->SetFlashing(false);
    if (const CBlockConfig* kind = kindOf(m_blockType)) kind->playBreakSound();
    broken();
    // The flag is set at once, while the message waits 0.67 s if there is a break animation. A
    // listener to the message therefore finds the flag already set.
    model.xTargetOver = true;
    if (ani) {
        removeOrHide(thing);
        // A destroyed part must not be reached through its old pointer, but a hidden one is still
        // needed by reSet. Hence the pointer is cleared only when parts are destroyed.
        if (mCanDestroy) thing = nullptr;
        ani->SetActive(true);
        if (auto* a = ani->GetComponent<engine::Animator>()) a->Play("broken");
        delay(kBreakAniTime, [this] {
            removeOrHide(ani);
            if (mCanDestroy) ani = nullptr;
            // Gone before the news: a level started over at once may show it again.
            removeOrHide(&gameObject());
            MessageCenter::_Instance().SendMsg(msg::nl_scene_hit_x_target);
        });
        return;
    }
    removeOrHide(&gameObject());
    MessageCenter::_Instance().SendMsg(msg::nl_scene_hit_x_target);
}

void NewBlockCpt::hitFlash(bool withSound) {
    engine::Log::info("----击中-----闪光");  // "hit: flash"
    if (withSound) NewLevelModel::_Instance().callUseGunVibrate(true);
    MessageCenter::_Instance().SendMsg(msg::nl_UI_flash);
    endBusyAfter(kFlashBusy);
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    if (pd.IsFirstFlashTarget()) {
        pd.setFinishFirstFlash();
        ToastMessage::showLevelToast(GameText::getText("new_level_flash_tip"), true, 0);
    }
    shake();
}

void NewBlockCpt::hitSmoke(bool withSound) {
    engine::Log::info("----击中-----烟雾");  // "hit: smoke"
    if (withSound) NewLevelModel::_Instance().callUseGunVibrate(true);
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    if (pd.IsFirstSmokeTarget()) {
        pd.setFinishFirstSmoke();
        ToastMessage::showLevelToast(GameText::getText("new_level_smoke_tip"), true, 0);
    }
    GameObject* smoke = gameObject().Find(kSmokeChild);
    auto* cloud = smoke ? smoke->GetComponentInChildren<engine::ParticleSystem>(true) : nullptr;
    if (cloud) {
        smoke->SetActive(true);
        engine::ParticleSystem::RestartAll(*smoke);
    }
    // The busy state ends with the cloud's time whether there is a cloud or not: an
    // obstacle without one would otherwise never take a bullet again.
    stopTask(busyTask_);
    // The child is looked up again when the time is up, since a pointer captured five seconds
    // earlier might no longer be valid.
    busyTask_ = delay(kSmokeBusy, [this] {
        if (GameObject* s = gameObject().Find(kSmokeChild)) {
            engine::ParticleSystem::StopAll(*s, true);
            s->SetActive(false);
        }
        m_isDestoyed = false;
    });
    shake();
}

void NewBlockCpt::hitSteel(bool withSound) {
    engine::Log::info("----击中-----钢板");  // "hit: steel plate"
    if (withSound) NewLevelModel::_Instance().callUseGunVibrate(false);
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    // The first hit makes the count 1, shows the tip and stops counting for 3 s. Hits during the
    // pause clang but change nothing. Later counted hits 2 and 3 show the tip again, and the
    // fourth marks the lesson as finished. Each obstacle has its own count, and in guide mode it
    // stays at 1, so the lesson is not finished there.
    if (m_blockHitType == 1 && pd.IsFirstIronTarget()) {
        if (m_hitCount > 3) {
            pd.setFinishFirstIron();
        } else if (m_hitCountEnable) {
            ToastMessage::showLevelToast(GameText::getText("new_level_iron_tip"), true, 0);
            m_hitCountEnable = false;
            stopTask(ironTask_);
            ironTask_ = delay(kIronTipPause, [this] { m_hitCountEnable = true; });
        }
    }
    endBusyAfter(kSteelBusy);
}

void NewBlockCpt::addCrack(const engine::RaycastHit& hit) {
    GameObject* collider = hit.gameObject ? hit.gameObject : (thing ? thing : &gameObject());
    GameObject* crack = ResourceManager::_Instance().LoadGameObjet(UIDefine::particlePrefabPath + "crack", collider);
    if (!crack) return;
    // Set only after a successful load, so that a failed one is tried again at the next warning.
    mHasAddCrack = true;
    m_crack = crack;
    auto& t = crack->transform();
    t.setLocalPosition(glm::vec3(0));
    t.setLocalEulerAngles(0, 0, 0);
    t.setLocalScale(1.0f);
    const glm::vec3 at = collider->transform().position();
    // Towards the camera; the world's shooter side (-z) when the obstacle has none.
    glm::vec3 toward = mCamera ? mCamera->transform().position() - at : glm::vec3(0, 0, -1);
    // A camera right at the collider's position gives a direction without length, and normalising
    // that would divide by zero.
    if (glm::length(toward) < 1e-4f) toward = glm::vec3(0, 0, -1);
    // The crack sits at the collider's position, not at the point of impact, and 0.1 units in
    // front of it.
    t.setPosition(at + glm::normalize(toward) * 0.1f);
}

void NewBlockCpt::shake() {
    // The spring starts 10 degrees off the rest pose on each axis, not off the current rotation,
    // so quick hits do not add up. The old tween goes first, or two would turn the same transform.
    engine::DOKill(&transform());
    transform().setLocalEulerAngles(m_initRotation - glm::vec3(10.0f));
    engine::DOLocalRotate(transform(), m_initRotation, 1.0f).SetEase(engine::Ease::OutElastic);
}

void NewBlockCpt::destroyCrack() {
    if (!m_crack) return;
    std::vector<GameObject*> sparks;
    collectNamed(*m_crack, "Gun_SparkExplosion", sparks);
    // The sparks belong to a pool and must leave before the crack is destroyed. The parent is
    // checked at the moment of sending, as an earlier message may have moved the object.
    for (GameObject* s : sparks)
        if (s->parent()) send(msg::pool_recycle_glow, s);
    GameObject::Destroy(m_crack);
    m_crack = nullptr;
}

void NewBlockCpt::broken() {
    destroyCrack();
    if (commonAni) {
        if (auto* a = commonAni->GetComponent<engine::Animator>()) a->Play("broken");
        removeOrHide(commonAni, kCommonAniTime);
    }
    if (leg) {
        // The tween needs its own copy of the pointer, because leg may be cleared below long
        // before the tween ends.
        GameObject* stand = leg;
        auto& t = stand->transform();
        const glm::vec3 start = t.localEulerAngles();
        t.setLocalEulerAngles(start - glm::vec3(0, 0, 2));
        engine::DOLocalRotate(t, start, 1.0f).SetEase(engine::Ease::OutElastic).OnComplete([this, stand] {
            removeOrHide(stand);
        });
        if (mCanDestroy) {
            leg = nullptr;
            mHasLeg = false;
        }
    }
}

void NewBlockCpt::removeOrHide(GameObject* obj, float after) {
    if (!obj) return;
    // Destroyed parts are gone for good, while hidden ones can be shown again. Both ways respect
    // the delay, and clearing a pointer to a destroyed part is left to the caller.
    if (mCanDestroy) {
        GameObject::Destroy(obj, after);
        return;
    }
    if (after <= 0) {
        obj->SetActive(false);
        return;
    }
    delay(after, [obj] { obj->SetActive(false); });
}

// With hideOnly the holes stay attached but unseen, so OnDestroy can still find them and return
// them to the pool.
void NewBlockCpt::recycleHoles(bool hideOnly) {
    std::vector<GameObject*> holes;
    collectNamed(gameObject(), NewTargetCpt::kBulletHoleName, holes);
    for (GameObject* h : holes) {
        if (hideOnly) h->SetActive(false);
        else if (h->parent()) send(msg::pool_recycle_hole, h);
    }
}

// ---- Legs ----

void NewBlockCpt::playShowAction() {
    m_isShow = true;
    // A show cannot start during a hide swing; showBlockAfterAction books it for the end of that
    // swing instead.
    if (m_isHiding || !mHasLeg) return;
    engine::DOKill(&transform());
    const glm::vec3 e = transform().localEulerAngles();
    transform().setLocalEulerAngles(90, e.y, e.z);
    gameObject().SetActive(false);
    m_isHiding = false;
    m_scheduleShowAfterHide = false;
    engine::Transform* t = &transform();
    // The transform is the target of this wait, so DOKill on it in reSet also cancels a show that
    // has not begun. With a fraction of 0.5 the obstacle stays inactive for 0.3 s.
    engine::TweenManager::Current()
        .Wait(0.1f + 0.4f * LevelRandom::fraction())
        .SetTarget(t)
        .SetOwner(lifetime())
        .OnComplete([this, t, e] {
            gameObject().SetActive(true);
            // During the wait the object is inactive, and shootMe refuses bullets for that reason.
            // From here this flag does so, until the obstacle stands upright.
            m_isShowing = true;
            engine::DOLocalRotate(*t, {0, e.y, e.z}, 0.5f).SetEase(engine::Ease::OutBack).OnComplete([this] {
                m_isShowing = false;
            });
        });
}

bool NewBlockCpt::playHideAction(bool dryRun) {
    if (!mHasLeg) return false;
    // A dry run gives the same answer without moving anything. False means there is no leg or
    // nothing was shown yet; no swing follows then, and a booked show would not be started.
    if (!m_isShow || dryRun) return m_isShow;
    const glm::vec3 e = transform().localEulerAngles();
    m_isHiding = true;
    engine::DOLocalRotate(transform(), {95, e.y, e.z}, 0.15f).OnComplete([this] {
        // This must be cleared before the booked show starts, since playShowAction returns early
        // while it is set. The move to the new place happens here, with the obstacle tipped down
        // past flat.
        m_isHiding = false;
        recycleHoles(true);
        if (m_scheduleShowAfterHide) {
            m_scheduleShowAfterHide = false;
            transform().setLocalPosition(m_actionPos);
            playShowAction();
        }
    });
    return true;
}

void NewBlockCpt::showBlockAfterAction(float x, float y, float z) {
    // A local position, used when a hide swing ends; a later booking replaces an earlier one.
    m_actionPos = {x, y, z};
    m_scheduleShowAfterHide = true;
}

void NewBlockCpt::reSet() {
    // Tweens and tasks stop first, or a leftover one could turn the obstacle or change its flags
    // after the reset. Destroyed parts do not come back, so an obstacle meant for reuse needs
    // allowDestroy(false) before it breaks.
    engine::DOKill(&transform());
    stopTask(busyTask_);
    stopTask(ironTask_);
    gameObject().SetActive(true);
    if (thing) thing->SetActive(true);
    if (ani) ani->SetActive(false);
    destroyCrack();
    if (commonAni) commonAni->SetActive(true);
    if (GameObject* s = gameObject().Find(kSmokeChild)) s->SetActive(false);
    transform().setLocalEulerAngles(m_initRotation);
    mHasAddCrack = false;
    m_isDestoyed = false;
    m_hitCount = 0;
    m_hitCountEnable = true;
}
