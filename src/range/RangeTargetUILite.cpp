/*
 * Shows practice hits on a still target without touching the score or counters. A hit_demo message
 * brings a world position to hitDemo, which uses the same ring test as the scoring target, then
 * adds one fading hole and shakes the target. Awake must run first, because it finds the children,
 * measures the ring width and saves the rest position.
 */
#include "range/RangeTargetUILite.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/core/ResourceManager.h"
#include "frame/pages/UIHelper.h"
#include "range/RangeFx.h"
#include "range/RangeModel.h"
#include "range/RangeTargetUI.h"
#include "frame/messages/RangeMessages.h"

ZORV_REGISTER_COMPONENT(RangeTargetUILite)

void RangeTargetUILite::Awake() {
    if (inited_) return;
    inited_ = true;
    engine::GameObject& go = gameObject();
    bulletHoles = go.Find("BulletHoles");
    center = go.Find("Center");
    targetRect = go.Find("Target");
    shootPageRect = go.parent();
    if (auto* rt = targetRect ? targetRect->rectTransform() : nullptr) interval = rt->sizeDelta().x / 12.0f;
    mOriginTargetPos = glm::vec2(go.transform().localPosition());
    mUseWeapon = RangeModel::UseWeapon();
    MessageCenter::_Instance().AddListener(msg::hit_demo, MsgHandler(this, &RangeTargetUILite::onHitDemo));
}

void RangeTargetUILite::onHitDemo(const KeyAndValue* kv) {
    if (const glm::vec2* p = kv ? kv->get<glm::vec2>() : nullptr) hitDemo(*p);
}

void RangeTargetUILite::hitDemo(glm::vec2 worldPos) {
    if (!center || !bulletHoles) return;
    const glm::vec2 local = UIHelper::WorldToLocal(center->parent(), worldPos);
    const float d = glm::length(local - glm::vec2(center->transform().localPosition()));
    // With an interval of 30, a hit 100 away is in ring 7 and is shown; one 185 away is off the
    // rings and leaves neither hole nor shake.
    if (RangeTargetUI::ringOf(d, interval) == 0) return;
    if (engine::GameObject* h = ResourceManager::_Instance().LoadGameObjet("UI/BulletHole", bulletHoles)) {
        const glm::vec2 at = UIHelper::WorldToLocal(bulletHoles, worldPos);
        h->transform().setLocalPosition(at.x, at.y, 0);
        // Each hole removes itself once its five-second fade ends, so they do not pile up during
        // practice.
        engine::DOFade(*RangeFx::group(h), 0, 5.0f).SetEase(engine::Ease::InSine).OnComplete([h] {
            engine::GameObject::Destroy(h);
        });
    }
    // Shakes this whole object, not just its Target child, so the saved position is the object's
    // own.
    mSequce = RangeFx::shake(gameObject(), mOriginTargetPos, {{-4, 4}, {3, -4}, {-2, -2}, {1, 1}, {-1, -1}}, 0.05f,
                             false, false);
}
