/*
 * Moves the sight through a chain of tweens on one transform. Each drift leg starts the next as it
 * completes; a kick stops the running leg, pushes the sight and, for a gun that reverts, glides it
 * back and rejoins the drift. A derived class sets target and calls build() first, since drift,
 * kick and travel limits all rest on the values stored there.
 */
#include "range/RangeSight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/UI.h"
#include "frame/core/ResourceManager.h"
#include "frame/pages/UIHelper.h"
#include "frame/core/ZorvUtils.h"
#include "config/WeaponModel.h"
#include "range/RangeModel.h"

namespace {
constexpr float kDriftTime = 1.5f, kDriftRadius = 32.0f, kKickTime = 0.25f;
int randomInt(int lo, int hiInclusive) {
    const int n = hiInclusive - lo + 1;
    // Both ends are included: for -5 to 4, n is 10 and a draw of 0.37 gives -2. The min keeps a
    // draw of exactly 1 in range.
    return lo + std::min(n - 1, int(std::floor(ZorvUtils::Random() * float(n))));
}
float sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }
}  // namespace

const char* RangeSight::sightPicture(const WeaponModel* gun) {
    if (!gun) return "";
    if (gun->isHandGun()) return "Aim_gun";
    if (gun->isShotGun()) return "Aim_shot";
    if (gun->isSubmachineGun()) return "Aim_submachine";
    if (gun->isSniperGun()) return "Aim_sniper";
    if (gun->isAssaultRifleGun() || gun->isMachineGun() || gun->isGatlingGun()) return "Aim_rifle";
    return "";
}

glm::vec2 RangeSight::insideUnitCircle() {
    // The square root spreads points evenly over the area; a plain radius would crowd them at the
    // centre.
    const float r = std::sqrt(ZorvUtils::Random());
    const float a = ZorvUtils::Random() * 6.2831853f;
    return {r * std::cos(a), r * std::sin(a)};
}

void RangeSight::build() {
    engine::Transform& t = gameObject().transform();
    aimOriginPos = glm::vec2(t.localPosition());
    minY = aimOriginPos.y;
    startX = aimOriginPos.x;
    const engine::RectTransform* rt = target ? target->rectTransform() : nullptr;
    // A target 480 high gives a ratio of 40 and 240 of upward travel. With no target, maxY equals
    // minY and the ratio is 1.
    const float h = rt ? rt->sizeDelta().y : 0;
    maxY = minY + h * 0.5f;
    ratio = h > 0 ? h / 12.0f : 1.0f;
    refreshWeapon();
}

void RangeSight::refreshWeapon() {
    mUseWeapon = RangeModel::UseWeapon();
    gameObject().DestroyChildren();
    const std::string name = sightPicture(mUseWeapon);
    if (!name.empty()) ResourceManager::_Instance().LoadGameObjet("UI/" + name, &gameObject());
}

void RangeSight::startDrift() { driftOnce(); }

void RangeSight::stopAll() { engine::DOKill(&gameObject().transform()); }

void RangeSight::driftOnce() {
    glm::vec2 v = insideUnitCircle() * kDriftRadius;
    // Successive drifts alternate sides of the rest point.
    if (sign(v.x) != 0 && sign(v.x) == sign(lastPos.x)) v.x = -v.x;
    if (sign(v.y) != 0 && sign(v.y) == sign(lastPos.y)) v.y = -v.y;
    const glm::vec2 dest{v.x, aimOriginPos.y + v.y};
    lastPos = dest;
    engine::Transform& t = gameObject().transform();
    engine::DOLocalMove(t, {dest.x, dest.y, t.localPosition().z}, kDriftTime)
        .SetEase(engine::Ease::OutSine)
        .SetTarget(&t)
        .OnComplete([this] { driftOnce(); });
}

void RangeSight::kick() {
    if (!mUseWeapon) return;
    engine::Transform& t = gameObject().transform();
    const glm::vec3 here = t.localPosition();
    moveY = mUseWeapon->recoil * ratio;
    moveX = float(randomInt(-5, 4));
    // Recoil is cut to the room left below maxY; with none left, the kick ends here and the drift
    // goes on undisturbed.
    if (here.y + moveY > maxY) moveY = maxY - here.y;
    if (moveY <= 0) return;
    engine::Ease ease = engine::Ease::OutQuad;
    bool defaultEase = false;
    if (mUseWeapon->isComboGun) {
        ease = engine::Ease::InSine;
        if (pressPower > 0) {
            // Neutral at a pull of about 0.53, downward beyond.
            moveY *= 1.0f - 1.9f * pressPower;
            moveY = std::clamp(here.y + moveY, minY, maxY) - here.y;
            const glm::vec2 j = insideUnitCircle() * (ratio * 0.5f);
            moveX = j.x;
            moveY -= j.y;
            t.setLocalPosition(startX, here.y, here.z);
            defaultEase = true;
        }
    }
    // Drift and recoil must not drive the same transform together.
    stopAll();
    nowX = t.localPosition().x;
    engine::Tween k = engine::DOLocalMove(t, {moveX, moveY, 0}, kKickTime).SetRelative().SetTarget(&t);
    if (!defaultEase) k.SetEase(ease);
    k.OnComplete([this] {
        // Without a positive revertRatio the sight stays where the recoil left it, and no drift
        // restarts from here.
        if (!mUseWeapon || mUseWeapon->revertRatio <= 0) return;
        engine::Transform& tr = gameObject().transform();
        const glm::vec3 p = tr.localPosition();
        const float b = float(randomInt(0, 19));
        // Steps up to 19 units towards the rest column: from 30 with rest 0 and b 12, to 18.
        const float x = p.x > aimOriginPos.x ? p.x - b : p.x + b;
        engine::DOLocalMove(tr, {x, aimOriginPos.y, p.z}, mUseWeapon->revertRatio * 0.35f)
            .SetEase(engine::Ease::InOutSine)
            .SetTarget(&tr)
            .OnComplete([this] { driftOnce(); });
    });
}

bool RangeSight::rayCast(const engine::GameObject* obj, glm::vec2& hitWorld) const {
    if (!obj) return false;
    engine::UI::layout();
    const engine::Transform& t = gameObject().transform();
    const glm::vec2 screen = UIHelper::WorldToScreen(glm::vec2(t.position()));
    if (!engine::UI::raycastObject(*obj, screen, true)) return false;
    // The hit test uses the sight's exact centre; only the reported point is scattered, by up to
    // 10 local units. On false, hitWorld is left untouched.
    const glm::vec2 local = glm::vec2(t.localPosition()) + insideUnitCircle() * 10.0f;
    hitWorld = UIHelper::LocalToWorldV2(gameObject().parent(), local);
    return true;
}
