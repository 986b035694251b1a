/*
 * Turns three range messages into short-lived pop-ups. Awake subscribes the handlers and OnDestroy
 * takes them off again; in between, a message loads a new prefab instance through make. Ring and
 * miss hand theirs to floatAway, while the ten-hit badge runs a chain of its own whose size
 * follows the combo. Both chains grow the instance first, then raise and fade it, and the last
 * tween destroys it, so overlapping pop-ups share no tween state.
 */
#include "main/modes/BadgeUI.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "frame/text/GameText.h"
#include "frame/messages/MessageCenter.h"
#include "frame/core/ResourceManager.h"
#include "frame/core/ZorvUtils.h"
#include "frame/host/GameHost.h"
#include "frame/messages/ModeMessages.h"

ZORV_REGISTER_COMPONENT(BadgeUI)

namespace {
// Starts one tween per Graphic, so parts fade independently. Null is accepted because onTenHit
// passes on Find results unchecked.
void fadeAll(engine::GameObject* o, float to, float d) {
    if (!o) return;
    for (auto* g : o->GetComponentsInChildren<engine::Graphic>()) engine::DOFade(*g, to, d).SetEase(engine::Ease::OutSine);
}
}  // namespace

void BadgeUI::Awake() {
    auto& mc = MessageCenter::_Instance();
    mc.AddListener(msg::tenHit, MsgHandler(this, &BadgeUI::onTenHit));
    mc.AddListener(msg::ring, MsgHandler(this, &BadgeUI::onRing));
    mc.AddListener(msg::miss, MsgHandler(this, &BadgeUI::onMiss));
}

// The handlers are rebuilt from the same object and methods as in Awake, so the two lists must be
// kept in step.
void BadgeUI::OnDestroy() {
    auto& mc = MessageCenter::_Instance();
    mc.RemoveListener(msg::tenHit, MsgHandler(this, &BadgeUI::onTenHit));
    mc.RemoveListener(msg::ring, MsgHandler(this, &BadgeUI::onRing));
    mc.RemoveListener(msg::miss, MsgHandler(this, &BadgeUI::onMiss));
}

engine::GameObject* BadgeUI::make(const char* prefab) {
    return ResourceManager::_Instance().LoadGameObjet(prefab, &gameObject());
}

void BadgeUI::onTenHit(const KeyAndValue*) {
    engine::GameObject* badge = make(kBadgePrefab);
    if (!badge) return;
    // The range's combo count and last score.
    const int combo = GameHost::get().rangeComboCount();
    const int score = GameHost::get().rangeLastScore();
    engine::GameObject* picture = badge->Find("img_ScoreEn");
    engine::GameObject* scoreLabel = badge->Find("ComboScore");
    engine::GameObject* hitText = badge->Find("HitText");
    if (scoreLabel)
        if (auto* t = scoreLabel->GetComponent<engine::Text>()) t->setText(std::to_string(score));
    // Combos 0 and 1 show the hit text; from 2 on it is hidden.
    if (hitText) hitText->SetActive(combo < 2);
    engine::Transform& t = badge->transform();
    t.setLocalPosition(0, 0, 0);
    t.setLocalScale(0.01f);
    // Aims for 84 but is killed when the 0.35 s growth ends, roughly 53 units up, and the second
    // move carries on from there.
    engine::Tween rise = engine::DOLocalMoveY(t, 84.0f, 0.8f).SetEase(engine::Ease::OutSine);
    // Combo 0 gives 1.0, combo 1 gives 1.2, and from combo 5 the size stays at 2.0.
    const float grown = std::min(1.0f + 0.2f * static_cast<float>(combo), 2.0f);
    std::weak_ptr<void> alive = badge->weakHandle();
    engine::DOScale(t, grown, 0.35f).SetEase(engine::Ease::OutSine).OnComplete([=, &t] {
        // The badge may be destroyed during the growth; t and the child pointers must not be
        // touched before this check.
        if (alive.expired()) return;
        // Ends the first rise so that two tweens do not write the same y.
        rise.Kill();
        fadeAll(picture, 0, 0.8f);
        fadeAll(hitText, 0, 0.8f);
        fadeAll(scoreLabel, 0, 0.8f);
        engine::DOLocalMoveY(t, 124.0f, 0.8f).SetEase(engine::Ease::OutSine).OnComplete([badge, alive] {
            if (!alive.expired()) engine::GameObject::Destroy(badge);
        });
    });
}

void BadgeUI::onRing(const KeyAndValue* kv) {
    engine::GameObject* ring = make(kRingPrefab);
    if (!ring) return;
    // Without a payload the text is just the localised suffix.
    ringString = (kv ? ZorvUtils::anyToText(kv->value) : std::string()) + GameText::getText("sub_badge_circle");
    if (auto* t = ring->GetComponentInChildren<engine::Text>()) t->setText(ringString);
    floatAway(ring);
}

void BadgeUI::onMiss(const KeyAndValue*) {
    if (engine::GameObject* miss = make(kMissPrefab)) floatAway(miss);
}

void BadgeUI::floatAway(engine::GameObject* pop) {
    const float x = gameObject().transform().localPosition().x;
    // Scatters the pop-ups sideways: with x at 400 the base is 64, and a Random() of 0.5 adds 56,
    // giving 120.
    const float px = (x - 336.0f) + ZorvUtils::Random() * 112.0f;
    engine::Transform& t = pop->transform();
    t.setLocalPosition(px, 0, 0);
    t.setLocalScale(0.01f);
    auto* group = pop->GetComponent<engine::CanvasGroup>();
    // One group alpha fades the whole pop-up with a single tween, so a prefab without the
    // component gets one here.
    if (!group) group = pop->AddComponent<engine::CanvasGroup>();
    group->setAlpha(1);
    std::weak_ptr<void> alive = pop->weakHandle();
    engine::DOScale(t, 1.0f, 0.35f).SetEase(engine::Ease::OutSine).OnComplete([pop, group, alive, &t] {
        if (alive.expired()) return;
        engine::DOFade(*group, 0.0f, 0.8f).SetEase(engine::Ease::OutSine);
        engine::DOLocalMoveY(t, 84.0f, 0.8f).SetEase(engine::Ease::OutSine).OnComplete([pop, alive] {
            if (!alive.expired()) engine::GameObject::Destroy(pop);
        });
    });
}
