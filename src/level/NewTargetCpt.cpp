/*
 * Runs one shooting target from its pop-up to its removal and reports each stage through
 * MessageCenter. A hit enters at shootMe, which lowers the Health component and refreshes the bar
 * or number; a survivor wobbles, while a kill goes through breakTarget at once and finishKill
 * after a delay. m_isShowing blocks hits during the pop-up swing and m_isDestoyed blocks them once
 * the target is broken. The pop-up, wobble and break share the transform's tweens, so each kills
 * the running one before taking over. Separately, Update polls whether the target is in the
 * camera's view.
 */
#include "level/NewTargetCpt.h"

#include <any>
#include <cmath>
#include <vector>

#include "config/NewShootDefines.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/RefVisitor.h"
#include "engine/core/Transform.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Highlight.h"
#include "engine/scene3d/WorldText.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/core/ZorvUtils.h"
#include "level/CarrierUI.h"
#include "level/Health.h"
#include "level/LevelRandom.h"
#include "level/NewLevelMessages.h"
#include "level/NewLevelModel.h"
#include "config/WeaponModel.h"

ZORV_REGISTER_COMPONENT(NewTargetCpt)

namespace msg = NewLevelMessages;
using engine::GameObject;

namespace {
// The KeyAndValue lives only until this function returns, so a receiver must copy what it wants to
// keep rather than hold the pointer.
void send(const char* name, std::optional<std::string> key, std::any value) {
    KeyAndValue kv(std::move(key), std::move(value));
    MessageCenter::_Instance().SendMsg(name, kv);
}

// Walks depth first and matches by part of the name; a matching object is taken whole, so its own
// children are not searched.
void collectHoles(GameObject& obj, std::vector<GameObject*>& out) {
    for (const auto& c : obj.children()) {
        if (c->destroyed()) continue;
        if (c->name().find(NewTargetCpt::kBulletHoleName) != std::string::npos) out.push_back(c.get());
        else collectHoles(*c, out);
    }
}
}  // namespace

void NewTargetCpt::readFields(const engine::FieldReader& r) {
    r.get("tagId", tagId);
    r.get("m_targetType", m_targetType);
    r.get("OPTIMIZE_SHOW_ACTION_TIT", OPTIMIZE_SHOW_ACTION_TIT);
}

void NewTargetCpt::visitRefs(engine::RefVisitor& v) {
    v.ref("health", health);
    v.ref("healthBarPivot", healthBarPivot);
    v.ref("thing", thing);
    v.ref("hpQuad", hpQuad);
    v.ref("ani", ani);
    v.ref("commonAni", commonAni);
    v.ref("leg", leg);
    v.ref("mCamera", mCamera);
    v.ref("m_high", m_high);
    v.ref("mBloodText", mBloodText);
}

void NewTargetCpt::Awake() {
    // The rest pose: hitEffect2 leans from this rotation and returns to it.
    m_initRotation = transform().localEulerAngles();
    if (!health) health = gameObject().GetComponent<Health>();
    if (!leg) leg = gameObject().Find("Leg");
    if (GameObject* number = gameObject().Find("Blood/number")) {
        mBloodText = number->GetComponent<engine::WorldText>();
        mBloodScale = number->transform().localScale().x;
        number->SetActive(NewShootDefines::ALWAYS_SHOW_BLOOD == 1);
    }
}

void NewTargetCpt::Start() {
    mUseWeapon = NewLevelModel::_Instance().UseWeapon();
    if (!m_high) m_high = gameObject().GetComponentInChildren<engine::Highlight>(true);
    // Full-health width of the bar. It has to be read before the first hit, because updateHpBar
    // scales from it and overwrites the live value.
    if (hpQuad) startX = hpQuad->transform().localScale().x;
    if (NewShootDefines::USE_NUMBER_BLOOD == 1 && mBloodText && mCamera) {
        auto& t = mBloodText->transform();
        const float d = glm::length(mCamera->transform().position() - t.position());
        // Scale grows with distance so that far numbers stay readable: at 30 units it is half of
        // NUMBER_BLOOD_SCALE, at 120 twice. It is worked out once here, replaces the value from
        // Awake, and later scale tweens return to it.
        mBloodScale = d / 60.0f * NewShootDefines::NUMBER_BLOOD_SCALE;
        t.setLocalScale(mBloodScale);
    }
}

void NewTargetCpt::Update(float) {
    // The view test needs a projection, so it runs on every sixth update only; entering or leaving
    // view can be noticed a few frames late.
    if (++frameNum % 6 == 0) checkInScreenChange();
    if (tagId == 1 && healthBarPivot && mCamera) {
        // Face the camera: look along the camera's own forward direction.
        auto& p = healthBarPivot->transform();
        p.LookAt(p.position() + mCamera->transform().forward());
    }
}

void NewTargetCpt::OnDestroy() {
    if (m_high) m_high->SetFlashing(false);
    // Also covers a target removed without a kill: its pooled bullet holes are handed back instead
    // of being destroyed with it.
    recycleBeforeDestroy();
}

// ---- Hits ----

void NewTargetCpt::shootMe(const engine::RaycastHit& hit, bool withSound, bool hitEffect, bool isHitCenter) {
    // A broken target stays in the scene until finishKill, so without the m_isDestoyed test
    // further shots would count the same kill again.
    if (m_isDestoyed || !health || m_isShowing) return;
    MessageCenter::_Instance().SendMsg(msg::nl_onCheckShowNumberBlood);
    if (health->currentHealth > 0) {
        float d = mUseWeapon ? mUseWeapon->bullentPower : NewShootDefines::DEFAULT_GUN_POWER;
        if (isHitCenter) d *= NewShootDefines::HIT_CENTER_BONUS_RATION;
        health->del(d);
        const glm::vec3 pos = healthBarPivot ? healthBarPivot->transform().position() : transform().position();
        // Receivers depend on this order and on the exact types in std::any: position, damage in
        // tenths, killed, one-shot, centre hit. Power 1.25 is sent as 12. One-shot compares the
        // damage with full health, so finishing off a wounded target does not count unless that
        // shot alone would have been enough.
        std::vector<std::any> info{pos, int(std::floor(d * 10.0f)), health->currentHealth <= 0, d >= health->maxHealth,
                                   isHitCenter};
        send(msg::nl_UI_del_blood, "1", info);
        // Comes after the position was read above, because on a kill this destroys healthBarPivot.
        updateHpBar();
    }
    const CTargetConfig* kind = NewShootDefines::targetConfig.find(m_targetType);
    if (health->currentHealth > 0) {
        if (hitEffect) playHitEffect();
        if (withSound) {
            if (kind) kind->playHitSound();
            NewLevelModel::_Instance().callUseGunVibrate(false);
        }
        return;
    }
    if (kind) kind->playBreakSound();
    if (withSound) NewLevelModel::_Instance().callUseGunVibrate(false);
    breakTarget(withSound);
    const NewLevelModel& model = NewLevelModel::_Instance();
    // The score does not include this kill yet, hence the plus one: with score 9 and target score
    // 10, this is the last kill needed.
    if (model.score + 1 >= model.targetScore) send(msg::nl_beforeLastTargetKill, " ", &hit.transform());
    // The delay leaves the broken pose on screen; the kill is only announced when finishKill runs.
    delay(NewShootDefines::LAST_TARGET_ANI_TIME, [this] { finishKill(); });
}

void NewTargetCpt::breakTarget(bool) {
    m_isDestoyed = true;
    engine::DOKill(&transform());
    if (m_high) m_high->SetFlashing(false);
    // Holes may hang anywhere below this object, including under thing, so they go back to the
    // pool before thing is destroyed.
    recycleBeforeDestroy();
    if (thing) {
        GameObject::Destroy(thing);
        thing = nullptr;
    }
    if (ani) {
        ani->SetActive(true);
        if (auto* a = ani->GetComponent<engine::Animator>()) a->Play("broken");
    }
    if (leg) hitEffect1(*leg);
    if (commonAni) {
        if (auto* a = commonAni->GetComponent<engine::Animator>()) a->Play("broken");
        // The parent is left for 1.33 seconds while the animation plays. When the parent is this
        // target itself it is skipped, since finishKill destroys it.
        if (commonAni->parent() && commonAni->parent() != &gameObject()) GameObject::Destroy(commonAni->parent(), 1.33f);
    }
}

void NewTargetCpt::finishKill() {
    // Group 0 is sent when the target's grandparent has no CarrierUI.
    int group = 0;
    GameObject* mount = gameObject().parent();
    if (mount && mount->parent())
        if (auto* carrier = mount->parent()->GetComponent<CarrierUI>()) group = carrier->groupTag;
    recycleBeforeDestroy();
    engine::Transform* self = &transform();
    // The carrier check needs the target still in its mount; the refill after it must not
    // count the removed target's cells.
    send(msg::nl_check_last_of_carrier, "1", self);
    if (ani) {
        GameObject::Destroy(ani);
        ani = nullptr;
    }
    // Copied before the object is destroyed, so the round check below does not read a member of a
    // destroyed target.
    const bool last = isLastOfRound;
    GameObject::Destroy(&gameObject());
    send(msg::nl_onKillOneTarget, "1", group);
    if (last) send(msg::nl_check_round_over, "1", self);
    MessageCenter::_Instance().SendMsg(msg::nl_onCheckHaveTargetScreen);
}

void NewTargetCpt::recycleBeforeDestroy() {
    // Holes are gathered first and sent afterwards, since a receiver that moves a hole to another
    // parent would change the child list during the walk.
    std::vector<GameObject*> holes;
    collectHoles(gameObject(), holes);
    for (GameObject* h : holes)
        if (h->parent()) send(msg::pool_recycle_hole, "", h);
}

// Refuses holes only while a target on a stand is swinging up and OPTIMIZE_SHOW_ACTION_TIT is set;
// once leg is cleared by a break, the answer is true.
bool NewTargetCpt::canAddHole() const { return !(leg && m_isShowing && OPTIMIZE_SHOW_ACTION_TIT); }

// ---- Hit-point display ----

void NewTargetCpt::updateHpBar() {
    if (!health) return;
    if (health->currentHealth <= 0 && healthBarPivot) {
        // The reward message needs the pivot's position, so it goes out before the pivot is
        // destroyed. Both pointers are cleared so that later calls skip the bar.
        send(msg::nl_UI_gem_reward, "1", healthBarPivot->transform().position());
        GameObject::Destroy(healthBarPivot);
        healthBarPivot = nullptr;
        hpQuad = nullptr;
        return;
    }
    if (NewShootDefines::USE_NUMBER_BLOOD != 1) {
        if (healthBarPivot) healthBarPivot->SetActive(true);
        if (hpQuad) {
            // With a full width of 2 and 3 of 4 health left, the bar shrinks to 1.5. A maximum of
            // zero gives an empty bar instead of a division by zero.
            const float ratio = health->maxHealth > 0 ? health->currentHealth / health->maxHealth : 0.0f;
            engine::DOScaleX(hpQuad->transform(), startX * ratio, 0.1f);
        }
        return;
    }
    if (!mBloodText) return;
    GameObject& number = mBloodText->gameObject();
    const bool wasVisible = number.activeSelf();
    number.SetActive(true);
    // Rounded up so a living target never reads zero: 0.04 health becomes 1.
    mBloodText->setText(ZorvUtils::getSimplePriceString(int(std::ceil(health->currentHealth * 10.0f))));
    // Rapid hits would otherwise leave several flashes writing the same colour; the old one is
    // stopped and white restored before the new one starts.
    engine::TweenManager::Current().Kill(&mBloodText->color);
    mBloodText->color = engine::Color::white();
    engine::WorldText* text = mBloodText;
    auto seq = engine::TweenManager::Current().NewSequence();
    seq.Append(engine::To<engine::Color>([text] { return text->color; }, [text](engine::Color c) { text->color = c; },
                                         engine::Color{0.0f, 0.6f, 1.0f, 1.0f}, 0.2f)
                   .SetEase(engine::Ease::InSine));
    seq.Append(engine::To<engine::Color>([text] { return text->color; }, [text](engine::Color c) { text->color = c; },
                                         engine::Color::white(), 0.15f)
                   .SetEase(engine::Ease::OutSine));
    seq.SetTarget(&mBloodText->color).SetOwner(number.lifetime());
    // Set once showNumberBloodAction has run, so the very first reveal gets no pop. Killing the
    // transform's tweens also stops an unfinished reveal, and the pop ends at mBloodScale.
    if (mAllowKillAction) {
        engine::DOKill(&number.transform());
        auto pop = engine::TweenManager::Current().NewSequence();
        pop.Append(engine::DOScale(number.transform(), 1.3f * mBloodScale, 0.1f));
        pop.Append(engine::DOScale(number.transform(), mBloodScale, 0.25f));
        pop.SetTarget(&number.transform()).SetOwner(number.lifetime());
    }
    if (!wasVisible) {
        // Hidden again because showNumberBloodAction returns early on an active number and would
        // skip the reveal.
        number.SetActive(false);
        showNumberBloodAction();
    }
}

void NewTargetCpt::updateBloodNumber() {
    if (!mBloodText || !health) return;
    // Shows full health, not what is left, and rounds to nearest: 1.24 becomes 12, where the
    // current-health display would give 13.
    mBloodText->setText(ZorvUtils::getSimplePriceString(int(std::lround(health->maxHealth * 10.0f))));
}

void NewTargetCpt::showNumberBloodAction() {
    if (!mBloodText) return;
    GameObject& number = mBloodText->gameObject();
    // An already visible number is left alone, so repeated calls do not restart the reveal.
    if (number.activeSelf()) return;
    number.SetActive(true);
    if (health) mBloodText->setText(ZorvUtils::getSimplePriceString(int(std::ceil(health->currentHealth * 10.0f))));
    number.transform().setLocalScale({mBloodScale, 0.01f, mBloodScale});
    engine::DOScaleY(number.transform(), mBloodScale, 0.7f).SetEase(engine::Ease::OutElastic, 1.0f, 0.35f);
    mAllowKillAction = true;
}

// ---- Pop-up and wobbles ----

void NewTargetCpt::playShowAction() {
    if (!leg) {
        // No stand to pop up on: it is there at once, and so is the first level's spotlight on it.
        gameObject().SetActive(true);
        const NewLevelModel& model = NewLevelModel::_Instance();
        if (model.mLevel == 1 && model.roundIdx == 1)
            if (GameObject* c = gameObject().Find("p_hitCenter")) send(msg::nl_onPopShowATarget, std::nullopt, &c->transform());
        return;
    }
    engine::DOKill(&transform());
    const glm::vec3 e = transform().localEulerAngles();
    transform().setLocalEulerAngles(90, e.y, e.z);
    gameObject().SetActive(false);
    const int level = NewLevelModel::_Instance().mLevel;
    // The first level uses a fixed wait; later ones spread the pop-ups, a fraction of 0.5 giving
    // 0.3 seconds.
    const float wait = level == 1 ? 0.1f : 0.1f + 0.4f * LevelRandom::fraction();
    engine::Transform* t = &transform();
    // The wait is targeted at the transform, so killing the transform's tweens also cancels a
    // pop-up that has not begun.
    engine::TweenManager::Current()
        .Wait(wait)
        .SetTarget(t)
        .SetOwner(lifetime())
        .OnComplete([this, t, e] {
            gameObject().SetActive(true);
            m_isShowing = true;
            const NewLevelModel& model = NewLevelModel::_Instance();
            if (model.mLevel == 1 && model.roundIdx == 1)
                if (GameObject* c = gameObject().Find("p_hitCenter"))
                    send(msg::nl_onPopShowATarget, std::nullopt, &c->transform());
            // OutBack swings past upright and settles back. With OPTIMIZE_SHOW_ACTION_TIT set, the
            // target can be hit as soon as its x angle reads zero or less; otherwise only when the
            // swing has ended.
            showTween_ = engine::DOLocalRotate(*t, {0, e.y, e.z}, 0.5f)
                             .SetEase(engine::Ease::OutBack)
                             .OnUpdate([this, t] {
                                 if (OPTIMIZE_SHOW_ACTION_TIT && t->localEulerAngles().x <= 0.0f) m_isShowing = false;
                             })
                             .OnComplete([this] { m_isShowing = false; });
        });
}

// Only tips the target over: the object stays active, and one without a stand does not move.
void NewTargetCpt::playHideAction() {
    if (!leg) return;
    const glm::vec3 e = transform().localEulerAngles();
    engine::DOLocalRotate(transform(), {95, e.y, e.z}, 0.35f);
}

void NewTargetCpt::playHitEffect() {
    const CTargetConfig* kind = NewShootDefines::targetConfig.find(m_targetType);
    const int effect = kind ? kind->hitEffect : 0;
    // hitEffect2 kills the transform's tweens, which during a pop-up would drop the callbacks that
    // clear m_isShowing. An unknown target type counts as effect 0 and does not wobble.
    if ((effect == 1 || effect == 2) && !m_isShowing) hitEffect2();
}

void NewTargetCpt::hitEffect2() {
    engine::DOKill(&transform());
    // Starts from the stored rest pose, not the current angle, so quick hits do not add up their
    // lean.
    transform().setLocalEulerAngles(m_initRotation - glm::vec3(10, 0, 0));
    engine::DOLocalRotate(transform(), m_initRotation, 1.0f).SetEase(engine::Ease::OutElastic);
}

void NewTargetCpt::hitEffect1(GameObject& stand) {
    auto& t = stand.transform();
    const glm::vec3 start = t.localEulerAngles();
    t.setLocalEulerAngles(start - glm::vec3(0, 0, 2));
    engine::DOLocalRotate(t, start, 1.0f).SetEase(engine::Ease::OutElastic).OnComplete([&stand] {
        GameObject::Destroy(&stand);
    });
    // Cleared at once although the stand lives until its wobble ends, so no other method touches
    // an object about to be destroyed.
    leg = nullptr;
}

// ---- View ----

bool NewTargetCpt::inView() const {
    if (!mCamera) return false;
    const glm::vec3 p = m_high ? m_high->transform().position() : transform().position();
    const glm::vec3 v = mCamera->WorldToViewportPoint(p);
    const glm::vec3 dir = p - mCamera->transform().position();
    // A point behind the camera can still project into the 0 to 1 range, so the dot product must
    // also show it lies ahead.
    return v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1 && glm::dot(mCamera->forward(), dir) > 0;
}

void NewTargetCpt::checkInScreenChange() {
    if (m_isDestoyed) return;
    const bool now = inView();
    if (now && !inScreen) {
        inScreen = true;
        send(msg::nl_onTargetInScreen, "1", &transform());
    } else if (!now && (inScreen || firstInit)) {
        inScreen = false;
        MessageCenter::_Instance().SendMsg(msg::nl_onCheckHaveTargetScreen);
    }
    firstInit = false;
}
