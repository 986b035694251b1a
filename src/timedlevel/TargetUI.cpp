/*
 * Turns announced shots into damage on one target. Awake subscribes to the hit message, whose
 * world point goes through onHitMessage to onHit. There the landed pellets are counted and mBlood
 * is lowered, and the target then either takes a bullet hole or starts to break. setTargetInfo
 * supplies the hit points that the damage is measured against. Once mIsDestoryed is set, further
 * shots are ignored while the pieces still fly, and the end of the break switches the object off.
 */
#include "timedlevel/TargetUI.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "config/WeaponModel.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/RefVisitor.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/UI.h"
#include "engine/ui/UITweens.h"
#include "frame/core/ResourceManager.h"
#include "frame/core/ZorvUtils.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/messages/TimedLevelMessages.h"
#include "frame/pages/UIHelper.h"
#include "frame/sound/MediaManager.h"
#include "timedlevel/LevelModel.h"
#include "timedlevel/LevelTargetData.h"

ZORV_REGISTER_COMPONENT(TargetUI)

namespace {
// The square root spreads points evenly over the disc: a draw of 0.25 gives radius 0.5, and that
// inner disc holds a quarter of the area. Using the draw itself as the radius would crowd the
// centre.
glm::vec2 insideUnitCircle() {
    const float r = std::sqrt(ZorvUtils::Random());
    const float a = ZorvUtils::Random() * 6.2831853f;
    return {r * std::cos(a), r * std::sin(a)};
}
}  // namespace

void TargetUI::visitRefs(engine::RefVisitor& v) {
    v.ref("mImage", mImage);
    v.ref("mPrgThumb", mPrgThumb);
    v.ref("mBloodView", mBloodView);
    v.ref("mShootArea", mShootArea);
    v.ref("mDB_break", mDB_break);
}

void TargetUI::Awake() {
    if (listening_) return;
    // The flag pairs one AddListener with one RemoveListener, so a repeated Awake cannot make a
    // shot count twice.
    listening_ = true;
    MessageCenter::_Instance().AddListener(msg::game_level_hit, MsgHandler(this, &TargetUI::onHitMessage));
    if (mBloodView) mBloodView->SetActive(false);
    if (mDB_break) mDB_break->SetActive(false);
}

void TargetUI::OnDestroy() { clearPage(); }

// May run before OnDestroy calls it again; the second call finds listening_ false and does
// nothing. The handler is bound to this object, so it has to be removed before the object goes
// away.
void TargetUI::clearPage() {
    if (!listening_) return;
    listening_ = false;
    MessageCenter::_Instance().RemoveListener(msg::game_level_hit, MsgHandler(this, &TargetUI::onHitMessage));
}

void TargetUI::setTargetInfo(LevelTargetData* target) {
    // Only the pointer is kept, so the data must outlive its use here. A null target leaves the
    // sizes and hit points as they were.
    mTargetData = target;
    if (!target) return;
    shootAreaWidth = target->mShootArea.x;
    ShadowWidth = target->mShadowWidth;
    mBlood = mBloodMax = float(target->mBlood);
}

void TargetUI::onHitMessage(const KeyAndValue* kv) {
    const glm::vec2* p = kv ? kv->get<glm::vec2>() : nullptr;
    if (p) onHit(*p);
}

bool TargetUI::lands(glm::vec2 world) const {
    if (!mShootArea || !mShootArea->activeInHierarchy()) return false;
    return engine::UI::raycastObject(*mShootArea, UIHelper::WorldToScreen(world), true);
}

void TargetUI::onHit(glm::vec2 p) {
    if (mIsDestoryed || !mShootArea) return;
    // Layout runs before the hit tests and the conversions to local coordinates, which depend on
    // where the rectangles are.
    engine::UI::layout();
    const WeaponModel* gun = LevelModel::UseWeapon();
    int landed = 0;
    glm::vec2 holeWorld = p;
    if (gun && gun->isShotGun()) {
        const int n = gun->getShootBullentNum();
        const glm::vec2 local = UIHelper::WorldToLocal(mShootArea, p);
        const float spread = gun->isSuperShotGun() ? 1.5f : 1.0f;
        for (int i = 0; i < n; ++i) {
            // Pellet 0 goes exactly to the aim point and later ones may stray further. Pellet 4 of
            // a super shotgun has a reach between 5 * 4 * 1.5 = 30 and 7 * 4 * 1.5 = 42.
            const glm::vec2 pellet = local + insideUnitCircle() * ((2.0f * ZorvUtils::Random() + 5.0f) * float(i) * spread);
            const glm::vec2 w = UIHelper::LocalToWorld(mShootArea, pellet);
            if (!lands(w)) continue;
            ++landed;
            // Each landed pellet overwrites the last, so a shotgun blast leaves one hole, at its
            // last hit.
            holeWorld = w;
        }
    } else if (lands(p)) {
        landed = 1;
    }
    if (landed == 0) return;

    // Damage grows with the pellets that landed: three at power 2 take 6, and a target with 5 left
    // stops at 0.
    mBlood = std::max(0.0f, mBlood - LevelModel::BullentPower() * float(landed));
    updateBloodView(mBloodMax > 0 ? mBlood / mBloodMax : 0.0f);
    const int material = mTargetData ? mTargetData->mMaterialId : 0;
    if (mBlood <= 0) {
        mIsDestoryed = true;
        if (mTargetData) mTargetData->mIsDestoryed = true;
        if (mImage) mImage->gameObject().SetActive(false);
        mShootArea->SetActive(false);
        playBreak();
        MediaManager::PlaySound(LevelTargetData::breakSound(material));
        LevelModel& m = LevelModel::_Instance();
        m.setScore(m.score + 1);
        return;
    }
    MediaManager::PlaySound(LevelTargetData::hitSound(material));
    // Glass plays its hit sound but gets no bullet hole.
    if (LevelTargetData::isGlassMaterial(material)) return;
    if (engine::GameObject* hole = ResourceManager::_Instance().LoadGameObjet("UI/BulletHole", mShootArea)) {
        const glm::vec2 at = UIHelper::WorldToLocal(mShootArea, holeWorld);
        hole->transform().setLocalPosition(at.x, at.y, 0);
        hole->transform().setLocalEulerAngles(0, 0, ZorvUtils::Random() * 360.0f);
    }
}

void TargetUI::updateBloodView(float value) {
    if (!mBloodView) return;
    if (value <= 0) {
        mBloodView->SetActive(false);
        return;
    }
    // A full bar stays hidden; the first damage brings it up.
    if (value < 1) mBloodView->SetActive(true);
    if (!mPrgThumb) return;
    // The previous tween is stopped first so that two quick hits don't drive the same fill at
    // once.
    bar_.Kill();
    bar_ = engine::DOFillAmount(*mPrgThumb, value, 0.3f).SetEase(engine::Ease::OutSine);
}

// The pieces fly apart, fall and fade; glass scatters wider.
void TargetUI::playBreak() {
    if (!mDB_break) {
        // With no pieces to animate the break ends at once, so the target is still switched off.
        onBreakComplete();
        return;
    }
    mDB_break->SetActive(true);
    const bool glass = mTargetData && LevelTargetData::isGlassMaterial(mTargetData->mMaterialId);
    const float reach = glass ? 120.0f : 80.0f;
    const auto& pieces = mDB_break->children();
    const size_t n = pieces.size();
    for (size_t i = 0; i < n; ++i) {
        engine::GameObject* piece = pieces[i].get();
        engine::Transform& t = piece->transform();
        const glm::vec3 start = t.localPosition();
        // Each piece gets its own sector plus up to half a sector of jitter: with four pieces,
        // piece 1 flies between 90 and 135 degrees.
        const float a = 6.2831853f * (float(i) + 0.5f * ZorvUtils::Random()) / float(std::max<size_t>(n, 1));
        // The drop of 140 outweighs the upward throw: even a glass piece sent straight up ends at
        // 120 * 0.6 - 140 = -68 from its start.
        const glm::vec3 to{start.x + std::cos(a) * reach, start.y + std::sin(a) * reach * 0.6f - 140.0f, 0};
        engine::DOLocalMove(t, to, kBreakSeconds).SetEase(engine::Ease::OutQuad);
        engine::DOLocalRotate(t, {0, 0, (i % 2 ? 1.0f : -1.0f) * 300.0f}, kBreakSeconds, engine::RotateMode::FastBeyond360);
        if (auto* img = piece->GetComponent<engine::Image>()) engine::DOFade(*img, 0, kBreakSeconds).SetEase(engine::Ease::InQuad);
    }
    const engine::Lifetime& life = gameObject().lifetime();
    // This tween serves as the clock for the end of the break. Its owner is this object's lifetime
    // because the callback uses this.
    engine::Tween timer = engine::DOScale(mDB_break->transform(), 1.0f, kBreakSeconds);
    timer.SetOwner(life).OnComplete([this] { onBreakComplete(); });
}

void TargetUI::onBreakComplete() {
    if (mBloodView) mBloodView->SetActive(false);
    gameObject().SetActive(false);
}
