/*
 * Turns touches on the fire controls into shoot_fire and shoot_press messages and plays this
 * panel's share of the answer: spent case, light, sound and reload. The controls do not call the
 * effects directly; the panel hears its own shoot_fire and acts only while serving() is true. The
 * clip is held by RangeModel or, in LEVEL use, by GameHost, and refill() writes to the right one.
 * Awake finds the children and registers handlers before refreshOpenPage fits the panel to the
 * weapon, which can be repeated for another weapon.
 */
#include "range/RangeBottom.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/RefVisitor.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/sound/MediaManager.h"
#include "frame/messages/MessageCenter.h"
#include "frame/core/ResourceManager.h"
#include "frame/pages/ToastMessage.h"
#include "frame/core/UGUIEventSystem.h"
#include "frame/core/ZorvUtils.h"
#include "guide/GuideMnger.h"
#include "config/WeaponModel.h"
#include "range/RangeFx.h"
#include "range/RangeModel.h"
#include "frame/messages/RangeMessages.h"
#include "frame/messages/ModeMessages.h"
#include "frame/messages/TutorialMessages.h"
#include "frame/messages/TimedLevelMessages.h"
#include "frame/host/GameHost.h"

ZORV_REGISTER_COMPONENT(RangeBottom)

namespace {
void send(const char* type) { MessageCenter::_Instance().SendMsg(type); }
template <class T>
void send(const char* type, const char* key, T v) {
    // The std::any keeps the exact type of the argument, so 0 travels as an int and 0.0f as a
    // float; changing a literal at a call changes what listeners can read.
    KeyAndValue kv(std::string(key), std::any(std::move(v)));
    MessageCenter::_Instance().SendMsg(type, kv);
}
// The gem bonus counts as part of the round, so shot effects and reloads go on working there.
bool roundOn() {
    const SHOOT_STATE s = RangeModel::_Instance().gameState;
    return s == SHOOT_STATE::SHOOTING || s == SHOOT_STATE::GEM_BONUS;
}
}  // namespace

void RangeBottom::readFields(const engine::FieldReader& r) {
    std::string type;
    // Any text other than "LEVEL" selects RANGE, and a missing field leaves the mode as it was.
    if (r.get("mShowType", type)) mShowType = type == "LEVEL" ? SHOW_TYPE_B::LEVEL : SHOW_TYPE_B::RANGE;
}

void RangeBottom::visitRefs(engine::RefVisitor& v) { v.ref("mBottomFireLight", mBottomFireLight); }

void RangeBottom::methods(engine::MethodSink& m) {
    m.add("onTouchRefill", [this] { onTouchRefill(); });
    m.add("refreshOpenPage", [this] { refreshOpenPage(); });
}

bool RangeBottom::serving() const {
    return mShowType == SHOW_TYPE_B::LEVEL ? GameHost::get().timedLevelShooting() : roundOn();
}

void RangeBottom::Awake() {
    // A second call would add every touch handler and listener again, and one press would then
    // count twice.
    if (inited_) return;
    inited_ = true;
    engine::GameObject& go = gameObject();
    bulletCount = go.Find("BulletCount");
    bulletClip = go.Find("BulletClip");
    shootPoint = go.Find("Shoot1");
    shootCombo = go.Find("Shoot2");
    shoot2_slider = shootCombo ? shootCombo->Find("ShootSlider") : nullptr;
    shoot2Tip = go.Find("Shoot2Tip");
    shootRect = shoot2_slider ? shoot2_slider->rectTransform() : nullptr;
    // The reload display is a child of this panel's parent, not of the panel, so it is looked up
    // there.
    if (go.parent()) {
        mReloading = go.parent()->Find("ReLoading");
        mReloadingPrg = mReloading ? mReloading->Find("ReLoadingPrg") : nullptr;
    }
    mWeaponView = go.Find("Weapon");
    if (engine::GameObject* area = go.Find("BulletsArea")) mBulletArea = area->rectTransform();
    // The laid-out position has to be read before refreshOpenPage below, since refill(true) moves
    // the text and measures from this value.
    if (bulletClip && bulletClip->rectTransform()) mInitBullentPos = bulletClip->rectTransform()->anchoredPosition();
    if (mReloading) mReloading->SetActive(false);

    auto fire = [](engine::GameObject*) { send(msg::shoot_fire, "fire", 0); };
    auto cancel = [this](engine::GameObject*) { cancelShooting(); };
    if (shootPoint) UGUIEventSystem::Get(shootPoint)->onPressHandler.push_back(fire);
    if (shootCombo) {
        UGUIEventSystem* e = UGUIEventSystem::Get(shootCombo);
        e->onPressHandler.push_back(fire);
        e->onEndPressHandler.push_back(cancel);
    }
    if (shoot2_slider) {
        UGUIEventSystem* e = UGUIEventSystem::Get(shoot2_slider);
        e->onPressHandler.push_back([this](engine::GameObject*) { startFire(); });
        e->onEndPressHandler.push_back(cancel);
        // The height where the drag starts is the zero point that pull() measures from.
        e->onBeginDragHandler.push_back([this](const engine::PointerEventData& p) { mLastTouchY = p.position.y; });
        e->onDragHandler.push_back([this](const engine::PointerEventData& p) { pull(p.position.y); });
        e->onEndDragHandler.push_back([this](const engine::PointerEventData&) { cancelShooting(); });
    }

    auto& mc = MessageCenter::_Instance();
    mc.AddListener(msg::clip, MsgHandler(this, &RangeBottom::onClip));
    mc.AddListener(msg::shoot_fire, MsgHandler(this, &RangeBottom::onShootFire));
    mc.AddListener(msg::refill, MsgHandler(this, &RangeBottom::onRefill));
    mc.AddListener(msg::shoot_cancel, MsgHandler(this, &RangeBottom::onShootCancel));
    mc.AddListener(msg::range_over, MsgHandler(this, &RangeBottom::onRangeOver));
    mc.AddListener(msg::UI_pause_restart, MsgHandler(this, &RangeBottom::onPauseRestart));
    mc.AddListener(msg::UI_pause_exit, MsgHandler(this, &RangeBottom::onPauseExit));
    mc.AddListener(msg::UI_tutorial_trigger, MsgHandler(this, &RangeBottom::onTutorialTrigger));
    refreshOpenPage();
}

// Cancelling both tasks keeps repeated fire and the finger prompt from outliving the panel.
void RangeBottom::OnDestroy() {
    engine::Scheduler::main().cancel(fireRepeat_);
    engine::Scheduler::main().cancel(fingerTimer_);
}

void RangeBottom::refreshOpenPage() {
    mUseWeapon = RangeModel::UseWeapon();
    const bool combo = mUseWeapon && mUseWeapon->isComboGun;
    if (shootPoint) shootPoint->SetActive(!combo);
    if (shootCombo) shootCombo->SetActive(combo);
    if (shoot2Tip) {
        shoot2Tip->SetActive(combo);
        if (auto* g = RangeFx::group(shoot2Tip)) {
            // A fade started by pull() may still be running; left alive, it would lower the alpha
            // again and then switch the tip off.
            engine::DOKill(g);
            g->setAlpha(1);
        }
    }
    // The callback that also clears this flag belongs to the fade killed above, so it is cleared
    // here to let the tip fade on a later pull.
    mshootTipAction = false;
    if (mWeaponView && mUseWeapon) {
        // The old picture goes first, so repeated refreshes do not stack guns on top of each
        // other.
        mWeaponView->DestroyChildren();
        engine::GameObject* pic = engine::GameObject::CreateUI("gun", mWeaponView);
        auto* img = pic->AddComponent<engine::Image>();
        img->setSprite(mUseWeapon->BigPath());
        // The picture must not catch touches meant for the controls.
        img->setRaycastTarget(false);
        img->SetNativeSize();
        engine::RectTransform* rt = pic->rectTransform();
        // With the pivot at the left middle, guns of different widths all start at the same left
        // edge.
        rt->setPivot({0, 0.5f});
        rt->setAnchoredPosition(0, 0);
        pic->transform().setLocalScale(0.55f);
    }
    refill(true);
    m_guideFireNum = 0;
}

// Fills the clip to the weapon's bullet count, or to 0 without a weapon. Pass relayout when the
// page opens or the weapon changes; a plain reload keeps the layout it has.
void RangeBottom::refill(bool relayout) {
    const int full = mUseWeapon ? mUseWeapon->bulletCount : 0;
    if (mShowType == SHOW_TYPE_B::LEVEL) {
        GameHost::get().refillTimedLevelClip(full);
    } else {
        RangeModel& m = RangeModel::_Instance();
        m.bulletMax = full;
        m.setBulletClip(full);
    }
    if (!relayout || !bulletClip) return;
    // Keep the clip text's left edge where it was laid out, whatever its width.
    engine::RectTransform* rt = bulletClip->rectTransform();
    auto* t = RangeFx::text(bulletClip);
    if (!rt || !t) return;
    rt->setPivot({0, 0.5f});
    rt->setAnchoredPosition(mInitBullentPos);
    const float w = t->preferredWidth();
    rt->setSizeDelta(w, rt->sizeDelta().y);
    // The pivot changes sides without moving the box. With a start x of 100 and a width of 40, the
    // box spans 100 to 140, and a right-hand pivot placed at 140 gives the same span. From then on
    // the right edge is the fixed one.
    rt->setPivot({1, 0.5f});
    rt->setAnchoredPosition(mInitBullentPos.x + w, mInitBullentPos.y);
}

// Fires once at the press and then keeps firing until cancelShooting cancels the repeat.
void RangeBottom::startFire() {
    send(msg::shoot_fire, "fire", 0);
    // Only one handle is kept, so an earlier repeat must be cancelled before it is overwritten, or
    // nothing could stop it.
    engine::Scheduler::main().cancel(fireRepeat_);
    const float speed = mUseWeapon && mUseWeapon->speed > 0 ? mUseWeapon->speed : 1.0f;
    // The speed is in shots per second: 5 gives a shot each 0.2 s. A speed of zero or less was
    // replaced by 1 above, which also keeps this division valid.
    fireRepeat_ = engine::Scheduler::main().repeat(1.0f / speed, [] { send(msg::shoot_fire); }, -1, this);
}

void RangeBottom::pull(float screenY) {
    // Zero stands for no drag in progress, so moves that arrive after cancelShooting are ignored
    // until a new drag begins.
    if (mLastTouchY == 0) return;
    // Only a downward pull counts. From a start of 300, a touch at 265 gives -35 and a strength of
    // 0.5; a touch at 200 is held at -70 and gives 1; a touch above the start gives 0.
    const float p = std::clamp(screenY - mLastTouchY, -COMBO_OFFSET_MAX, 0.0f);
    if (shoot2_slider) {
        engine::Transform& t = shoot2_slider->transform();
        engine::DOKill(&t);
        engine::DOLocalMoveY(t, p, 0.15f).SetEase(engine::Ease::OutSine);
    }
    const float strength = std::fabs(p) / COMBO_OFFSET_MAX;
    send(msg::shoot_press, "press", strength);
    // The tip goes away once the pull passes 0.3, which is 21 units of the 70. The flag keeps
    // further drag events from starting the fade afresh while it runs.
    if (strength > 0.3f && shoot2Tip && shoot2Tip->activeSelf() && !mshootTipAction) {
        mshootTipAction = true;
        engine::GameObject* tip = shoot2Tip;
        engine::DOFade(*RangeFx::group(tip), 0, 0.35f).SetEase(engine::Ease::InSine).OnComplete([this, tip] {
            tip->SetActive(false);
            mshootTipAction = false;
        });
    }
}

// Brings the control back to rest: slider up, strength zero, repeat and sound stopped. End of
// press, end of drag, shoot_cancel and the end of the range all come here, and a repeated call
// leaves the same state.
void RangeBottom::cancelShooting() {
    if (shoot2_slider) {
        engine::Transform& t = shoot2_slider->transform();
        engine::DOKill(&t);
        engine::DOLocalMoveY(t, 0, 0.25f);
    }
    mLastTouchY = 0;
    // The zero has to be sent, since listeners would otherwise keep the strength of the last pull.
    send(msg::shoot_press, "press", 0.0f);
    engine::Scheduler::main().cancel(fireRepeat_);
    fireRepeat_ = {};
    if (mUseWeapon) mUseWeapon->stopShootSound();
}

void RangeBottom::onClip(const KeyAndValue* kv) { RangeFx::setText(bulletClip, RangeFx::valueText(kv)); }

void RangeBottom::onShootFire(const KeyAndValue*) {
    // The buttons send shoot_fire whether or not a round is on, so the check is made here.
    if (!serving()) return;
    shotEffects();
}

void RangeBottom::flyCase() {
    if (!mBulletArea) return;
    const char* name = ZorvUtils::Random() < 0.5f ? "UI/Bullet1" : "UI/Bullet2";
    engine::GameObject* c = ResourceManager::_Instance().LoadGameObjet(name, &mBulletArea->gameObject());
    if (!c) return;
    engine::Transform& t = c->transform();
    if (engine::RectTransform* rt = c->rectTransform()) rt->setAnchoredPosition(0, 0);
    t.setLocalEulerAngles(0, 0, ZorvUtils::Random() * 180.0f);
    // The start scale lies between 0.4 and 0.7, and the case grows to 1.5 times that: 0.4 ends at
    // 0.6.
    const float s = 0.4f + 0.3f * ZorvUtils::Random();
    t.setLocalScale(s);
    const glm::vec2 size = mBulletArea->rect().size();
    // Sideways motion starts slowly while the upward motion below starts fast, so the case rises
    // first and then curves away across the area.
    engine::DOLocalMoveX(t, size.x, 1.0f).SetEase(engine::Ease::InSine);
    engine::DOLocalRotate(t, {0, 0, -720}, 1.0f).SetEase(engine::Ease::InSine);
    engine::DOScale(t, 1.5f * s, 1.0f).SetEase(engine::Ease::OutSine);
    // All four tweens last 1 s, so the end of this one can remove the case for the others too.
    engine::DOLocalMoveY(t, size.y, 1.0f).SetEase(engine::Ease::OutSine).OnComplete([c] {
        engine::GameObject::Destroy(c);
    });
}

void RangeBottom::shotEffects() {
    flyCase();
    if (mBottomFireLight) {
        mBottomFireLight->SetActive(true);
        engine::CanvasGroup* g = RangeFx::group(mBottomFireLight);
        // A gun that fires every 0.2 s shoots again before the 0.35 s fade is over; the old fade
        // is killed so that each shot starts at full light.
        engine::DOKill(g);
        g->setAlpha(1);
        engine::DOFade(*g, 0, 0.35f).SetEase(engine::Ease::OutSine);
    }
    if (mUseWeapon) mUseWeapon->playShootSound();
    // The timed level has no shooting lesson.
    if (mShowType == SHOW_TYPE_B::LEVEL) return;
    ++m_guideFireNum;
    if (GuideMnger::_Instance().Step() != GUIDE_STEP::NEW_SHOOT_FIRE) return;
    // The count starts again in refreshOpenPage, so only the first shot after a refresh moves the
    // lesson on.
    if (m_guideFireNum == 1) {
        send(msg::UI_tutorial_fade_mask);
        send(msg::tutorial_gun_shot_continue);
    }
    send(msg::UI_tutorial_finger_visible, "", false);
    // Each shot in this lesson step restarts the wait, so the finger returns only after 3.5 s
    // without a shot.
    engine::Scheduler::main().cancel(fingerTimer_);
    fingerTimer_ = engine::Scheduler::main().delay(
        3.5f,
        [this] {
            // The page may have been hidden during the wait, and the prompt must not appear over
            // another one.
            if (!gameObject().activeInHierarchy()) return;
            send(msg::UI_tutorial_showOnly, "", true);
            send(msg::UI_tutorial_finger_visible, "", true);
            send(msg::UI_tutorial_BlockTouch, "", false);
        },
        this);
}

void RangeBottom::onRefill(const KeyAndValue*) {
    if (!serving()) return;
    reload();
}

void RangeBottom::reload() {
    // One reload at a time: a second one would hold a mask request nobody removes.
    if (reloading_) return;
    reloading_ = true;
    const bool level = mShowType == SHOW_TYPE_B::LEVEL;
    send(level ? msg::UI_level_addMask2 : msg::UI_range_addMask, "", 0.6f);
    MediaManager::PlaySound(RES_SOUND_TYPE::MERGE);
    const float time = mUseWeapon ? std::max(0.0f, mUseWeapon->reloadTime) : 0.0f;
    // The mode is captured by value, so the mask is taken off the same side it was put on. This
    // step also clears reloading_, so every path below has to reach it.
    auto done = [this, level] {
        reloading_ = false;
        if (level) send(msg::UI_level_removeMask2, "", 0.6f);
        else send(msg::UI_range_removeMask, "", true);
        if (mReloading) mReloading->SetActive(false);
        // The clip is filled only now, at the end of the reload time, and without a new layout.
        refill(false);
    };
    if (mReloading) mReloading->SetActive(true);
    if (!mReloadingPrg) {
        // Without a bar a plain delay of the same length takes its place, so the mask still comes
        // off and the clip still fills.
        engine::Scheduler::main().delay(time, done, this);
        return;
    }
    engine::Transform& t = mReloadingPrg->transform();
    reloadBar_.Kill();
    // The bar starts empty and grows to full width over the reload time.
    t.setLocalScale({0, 1, 1});
    reloadBar_ = engine::DOScaleX(t, 1.0f, time).OnComplete(done);
}

void RangeBottom::onTouchRefill() {
    const bool full = mShowType == SHOW_TYPE_B::LEVEL ? GameHost::get().timedLevelClipFull()
                                                      : RangeModel::_Instance().checkBullentFull();
    // A full clip gets a hint to shoot instead of a reload. Otherwise the request goes out as a
    // message and comes back through onRefill, which applies the round check.
    if (full) {
        ToastMessage::showToastKey("ShootingLevelPage_please_fire");
        return;
    }
    KeyAndValue kv(std::string("refill"), std::any());
    MessageCenter::_Instance().SendMsg(msg::refill, kv);
}

// Drops only the waiting finger prompt; a reload under way runs on and removes its own mask.
void RangeBottom::stopPending() {
    engine::Scheduler::main().cancel(fingerTimer_);
    fingerTimer_ = {};
}

void RangeBottom::onShootCancel(const KeyAndValue*) { cancelShooting(); }

void RangeBottom::onRangeOver(const KeyAndValue*) {
    cancelShooting();
    stopPending();
}

void RangeBottom::onPauseRestart(const KeyAndValue*) {
    // The restart is broadcast, so a panel that the model does not count as live leaves the clip
    // alone.
    if (!RangeModel::_Instance().isLive(&gameObject())) return;
    refill(false);
    stopPending();
}

void RangeBottom::onPauseExit(const KeyAndValue*) {
    if (RangeModel::_Instance().isLive(&gameObject())) stopPending();
}

void RangeBottom::onTutorialTrigger(const KeyAndValue* kv) {
    if (!kv || !shootPoint) return;
    const GUIDE_STEP* step = kv->get<GUIDE_STEP>();
    const int* n = kv->get<int>();
    // The step may arrive as a GUIDE_STEP or as a plain int, and each get yields a value only for
    // its own type, so both are tried. The reply carries the fire button for the tutorial to show.
    const bool fireStep = (step && *step == GUIDE_STEP::NEW_SHOOT_FIRE) || (n && *n == int(GUIDE_STEP::NEW_SHOOT_FIRE));
    if (fireStep) send(msg::UI_tutorial_show, "show", shootPoint);
}
