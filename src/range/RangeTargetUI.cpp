/*
 * Runs the moving ring target: a looping tween drives its local x, and messages start, pause,
 * restart and end that loop. Awake looks up the children, resets the round through
 * refreshOpenPage, builds the loop paused and subscribes; shoot_start then sets it going. A hit
 * message brings a world position to scoreHit, which updates the shared RangeModel before
 * placeHoles draws the marks. The loop and the slide-out move the same x, so starting or ending a
 * round stops one before the other runs.
 */
#include "range/RangeTargetUI.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/core/ResourceManager.h"
#include "frame/pages/UIHelper.h"
#include "frame/core/ZorvUtils.h"
#include "guide/GuideMnger.h"
#include "config/WeaponModel.h"
#include "range/RangeFx.h"
#include "range/RangeModel.h"
#include "range/RangeSight.h"
#include "frame/messages/RangeMessages.h"
#include "frame/messages/ModeMessages.h"

ZORV_REGISTER_COMPONENT(RangeTargetUI)

int RangeTargetUI::ringOf(float d, float w) {
    if (w <= 0) return 0;
    if (d <= w) return 10;
    // With w = 20, d = 50 gives c = 2 and ring 8, and d = 119 gives c = 5 and ring 5; d = 120
    // gives c = 6, which is off the rings and returns 0.
    const int c = int(std::floor(d / w));
    return c >= 1 && c <= 5 ? 10 - c : 0;
}

void RangeTargetUI::Awake() {
    if (inited_) return;
    inited_ = true;
    engine::GameObject& go = gameObject();
    gear2 = go.Find("Gear2");
    gear1 = go.Find("Gear1");
    bulletHoles = go.Find("BulletHoles");
    center = go.Find("Center");
    targetRect = go.Find("Target");
    shootPageRect = go.parent();
    // The width spans 12 ring widths, six on each side of the bullseye: the ten ring plus rings 9
    // to 5. A Target 480 wide gives an interval of 40.
    if (auto* rt = targetRect ? targetRect->rectTransform() : nullptr) interval = rt->sizeDelta().x / 12.0f;
    if (targetRect) mInitTargetPos = glm::vec2(targetRect->transform().localPosition());
    // Needs bulletHoles and shootPageRect from above: it removes old holes and uses the page width
    // to place the target off to the left.
    refreshOpenPage();
    engine::Transform& t = go.transform();
    const float w = pageWidth();
    engine::Sequence s = engine::Sequence::Create();
    s.Append(engine::DOLocalMoveX(t, 0, 2.0f).SetEase(engine::Ease::OutQuad).OnUpdate([this] { updateGears(); }))
        .AppendInterval(1.0f)
        .Append(engine::DOLocalMoveX(t, w, 1.0f).SetEase(engine::Ease::InSine).OnUpdate([this] { updateGears(); }))
        .SetLoops(-1)
        .OnStepComplete([this] {
            for (engine::GameObject* g : {gear1, gear2})
                if (g) g->transform().setLocalEulerAngles(0, 0, 0);
            removeHoles();
        })
        .SetAutoKill(false)
        .SetOwner(go.weakHandle());
    // Stays paused until onShootStart restarts it.
    s.Pause();
    q = s;

    auto& mc = MessageCenter::_Instance();
    mc.AddListener(msg::hit, MsgHandler(this, &RangeTargetUI::onHit));
    mc.AddListener(msg::miss, MsgHandler(this, &RangeTargetUI::onMiss));
    mc.AddListener(msg::shoot_start, MsgHandler(this, &RangeTargetUI::onShootStart));
    mc.AddListener(msg::tutorial_gun_shot_continue, MsgHandler(this, &RangeTargetUI::onGuideContinue));
    mc.AddListener(msg::UI_pause_start, MsgHandler(this, &RangeTargetUI::onPause));
    mc.AddListener(msg::UI_pause_exit, MsgHandler(this, &RangeTargetUI::onPause));
    mc.AddListener(msg::UI_pause_continue, MsgHandler(this, &RangeTargetUI::onPauseContinue));
    mc.AddListener(msg::UI_pause_restart, MsgHandler(this, &RangeTargetUI::onPauseRestart));
    mc.AddListener(msg::range_over, MsgHandler(this, &RangeTargetUI::onRangeOver));
    mc.AddListener(msg::stop, MsgHandler(this, &RangeTargetUI::onPause));
}

void RangeTargetUI::OnDestroy() {
    // The loop's callbacks capture this, so no tween may run on after the component is gone.
    slideOut_.Kill();
    q.Kill();
    mTargetShakeQ.Kill();
}

float RangeTargetUI::pageWidth() const {
    const engine::RectTransform* rt = shootPageRect ? shootPageRect->rectTransform() : nullptr;
    const float w = rt ? rt->rect().width : 0;
    // updateGears divides by this, so a missing or zero-width page falls back to 720 rather than
    // 0.
    return w > 0 ? w : 720.0f;
}

void RangeTargetUI::refreshOpenPage() {
    engine::Transform& t = gameObject().transform();
    const glm::vec3 p = t.localPosition();
    t.setLocalPosition(-pageWidth(), p.y, p.z);
    mUseWeapon = RangeModel::UseWeapon();
    removeHoles();
    RangeModel& m = RangeModel::_Instance();
    m.tenHit = 0;
    m.setScore(0);
    m.setDollar(0);
    m.hitCount = 0;
    // Asked for after the counters are zeroed; scoreHit and onPauseRestart also update their
    // counters first.
    m.setDollar(m.getAllShootReward());
}

void RangeTargetUI::removeHoles() {
    if (bulletHoles) bulletHoles->DestroyChildren();
}

void RangeTargetUI::updateGears() {
    const float x = gameObject().transform().localPosition().x;
    const float w = pageWidth();
    const float p = std::fabs(x) / w;
    // a falls from 1 to 0 while the target rolls in, and again while it rolls out. With w = 720, x
    // = -360 gives 0.5 and x = 180 gives 0.75. Just past the middle a jumps from 0 to nearly 1,
    // but 719 degrees is one short of two full turns, so the gears hardly seem to move.
    const float a = x > 0 ? 1 - p : p;
    if (gear1) gear1->transform().setLocalEulerAngles(0, 0, -719.0f * a);
    if (gear2) gear2->transform().setLocalEulerAngles(0, 0, 719.0f * a);
    if (a == 0 && !mIsGuideStoped && GuideMnger::_Instance().Step() == GUIDE_STEP::NEW_SHOOT_FIRE) {
        // The first lesson waits in the middle for the player's first shot.
        q.Pause();
        mIsGuideStoped = true;
    }
}

void RangeTargetUI::scoreHit(glm::vec2 worldPos) {
    if (!center) return;
    RangeModel& m = RangeModel::_Instance();
    const glm::vec2 local = UIHelper::WorldToLocal(center->parent(), worldPos);
    const float d = glm::length(local - glm::vec2(center->transform().localPosition()));
    const float w = interval;
    if (d <= w) {
        // The score is a total looked up from the combo and the ten-ring count, not a sum of
        // points. With comboCount 2, comboMax 5 and tenHit 7, the lookup uses C = 5 and T = 8; if
        // it returns 120 against a score of 100, lastScore becomes 20. A total that is no higher
        // leaves the score alone, yet both counters still advance.
        const int C = std::max(m.comboCount + 1, m.comboMax);
        const int T = m.tenHit + 1;
        const int S = mUseWeapon ? mUseWeapon->getGunComboScore(C, T) : 0;
        if (S - m.score <= 0) {
            engine::Log::info("RangeTarget get score 0?");
        } else {
            m.lastScore = S - m.score;
            m.setScore(S);
        }
        m.setTenHit(m.tenHit + 1);
        m.setComboCount(m.comboCount + 1);
    } else {
        const int c = int(std::floor(d / w));
        m.setComboCount(-1);
        if (c < 1 || c > 5) {
            MessageCenter::_Instance().SendMsg(msg::miss);
            engine::Log::info("inner miss happen");
            return;
        }
        // An outer ring raises hitCount by the gun's bullet count and leaves the score alone;
        // ten-ring hits are counted in tenHit instead.
        m.setRing(10 - c);
        m.hitCount += mUseWeapon ? mUseWeapon->getShootBullentNum() : 1;
        m.setDollar(m.getAllShootReward());
    }
    placeHoles(worldPos);
    // Passes the rest position saved in Awake, as the current one may belong to an earlier shake.
    if (targetRect)
        mTargetShakeQ = RangeFx::shake(*targetRect, mInitTargetPos, {{-3, 3}, {2, -2}, {-2, -2}, {1, 1}, {-1, -1}},
                                       0.05f, true);
}

void RangeTargetUI::placeHoles(glm::vec2 worldPos) {
    if (!bulletHoles || !center) return;
    auto hole = [&](glm::vec2 local, float scale) {
        engine::GameObject* h = ResourceManager::_Instance().LoadGameObjet("UI/BulletHole", bulletHoles);
        if (!h) return;
        h->transform().setLocalPosition(local.x, local.y, 0);
        h->transform().setLocalScale(scale);
    };
    const glm::vec2 p = UIHelper::WorldToLocal(bulletHoles, worldPos);
    if (!mUseWeapon || !mUseWeapon->isShotGun()) {
        hole(p, 1.0f);
        return;
    }
    const bool super = mUseWeapon->isSuperShotGun();
    const glm::vec2 bull = UIHelper::WorldToLocal(bulletHoles, UIHelper::LocalToWorld(center->parent(),
                                                                                       glm::vec2(center->transform().localPosition())));
    const int n = mUseWeapon->getShootBullentNum();
    for (int i = 0; i < n; ++i) {
        const float u = ZorvUtils::Random();
        // Pellet 0 has radius 0 and lands on the aim point; later ones may spread wider. With u =
        // 0.5, pellet 4 gets radius 24, or 36 for a super shotgun.
        float radius = (2 * u + 5) * float(i);
        if (super) radius *= 1.5f;
        const glm::vec2 at = p + RangeSight::insideUnitCircle() * radius;
        const float dist = glm::length(at - bull);
        // Pellets six or more ring widths from the bullseye get no hole. Only the picture is
        // affected, since scoreHit has already judged the shot by its aim point.
        if (dist <= interval || std::floor(dist / interval) < 6) hole(at, super ? 1.0f : 0.65f);
        else engine::Log::info("shot out ");
    }
}

void RangeTargetUI::onHit(const KeyAndValue* kv) {
    if (const glm::vec2* p = kv ? kv->get<glm::vec2>() : nullptr) scoreHit(*p);
}

void RangeTargetUI::onMiss(const KeyAndValue*) {
    if (RangeModel::_Instance().isLive(&gameObject())) RangeModel::_Instance().setComboCount(-1);
}

void RangeTargetUI::onShootStart(const KeyAndValue*) {
    slideOut_.Kill();
    mIsGuideStoped = false;
    q.Restart();
}

void RangeTargetUI::onGuideContinue(const KeyAndValue*) {
    // Setting the flag here also keeps updateGears from stopping the target again in this round.
    mIsGuideStoped = true;
    q.Play();
}

void RangeTargetUI::onPause(const KeyAndValue*) {
    if (RangeModel::_Instance().isLive(&gameObject())) q.Pause();
}

void RangeTargetUI::onPauseContinue(const KeyAndValue*) {
    RangeModel& m = RangeModel::_Instance();
    // A pause taken during the gem bonus must not set the target rolling again.
    if (m.isLive(&gameObject()) && m.gameState != SHOOT_STATE::GEM_BONUS) q.Play();
}

void RangeTargetUI::onPauseRestart(const KeyAndValue*) {
    RangeModel& m = RangeModel::_Instance();
    if (!m.isLive(&gameObject())) return;
    slideOut_.Kill();
    q.Restart();
    removeHoles();
    m.tenHit = 0;
    m.hitCount = 0;
    m.setDollar(m.getAllShootReward());
}

void RangeTargetUI::onRangeOver(const KeyAndValue*) {
    q.Pause();
    slideOut_.Kill();
    slideOut_ = engine::DOLocalMoveX(gameObject().transform(), pageWidth(), 1.0f).SetEase(engine::Ease::OutSine);
}
