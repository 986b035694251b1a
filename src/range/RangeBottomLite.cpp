/*
 * Plays a looping demonstration of the combo gun's pull and lets the player practise it through
 * demo messages. Touches become shoot_fire_demo and shoot_press_demo, which this panel also hears
 * itself. A pull past half strength lights the first tick and starts a 2 s meter; holding on until
 * it is full sends shoot_over_demo and lights the second tick, while letting go early takes the
 * hint back. The demonstration runs apart from the touches, as an intro followed by an endless
 * loop, until stopDemo kills it.
 */
#include "range/RangeBottomLite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/core/UGUIEventSystem.h"
#include "config/WeaponModel.h"
#include "range/RangeFx.h"
#include "range/RangeModel.h"
#include "frame/messages/RangeMessages.h"

ZORV_REGISTER_COMPONENT(RangeBottomLite)

namespace {
void send(const char* type) { MessageCenter::_Instance().SendMsg(type); }
template <class T>
void send(const char* type, const char* key, T v) {
    KeyAndValue kv(std::string(key), std::any(std::move(v)));
    MessageCenter::_Instance().SendMsg(type, kv);
}
engine::Image* imageOf(engine::GameObject* o) { return o ? o->GetComponent<engine::Image>() : nullptr; }
void setAlpha(engine::GameObject* o, float a) {
    if (auto* g = RangeFx::group(o)) {
        // A fade still running would overwrite the alpha set on the next line.
        engine::DOKill(g);
        g->setAlpha(a);
    }
}
}  // namespace

void RangeBottomLite::Awake() {
    if (inited_) return;
    inited_ = true;
    engine::GameObject& go = gameObject();
    shootCombo = go.Find("Shoot2");
    shoot2_slider = shootCombo ? shootCombo->Find("ShootSlider") : nullptr;
    mGuidePanel = go.Find("GuidePanel");
    mGuideLine = go.Find("GuideLine");
    mDemoSlider = go.Find("DemoSlider");
    mCaptionSlide = go.Find("CaptionSlide");
    mCaptionPress = go.Find("CaptionPress");
    mDemoMeter = imageOf(go.Find("DemoMeter"));
    mOperationHint = go.Find("OperationHint");
    mHintMeter = imageOf(go.Find("HintMeter"));
    mTick1 = go.Find("Tick1");
    mTick2 = go.Find("Tick2");
    // Both rest heights must be read before refreshOpenPage below starts the intro, because the
    // animations move these objects and return to the stored values.
    if (mDemoSlider) demoRestY_ = mDemoSlider->transform().localPosition().y;
    if (mGuidePanel) panelRestY_ = mGuidePanel->transform().localPosition().y;

    auto cancel = [this](engine::GameObject*) { cancelShooting(); };
    if (shootCombo) {
        UGUIEventSystem* e = UGUIEventSystem::Get(shootCombo);
        e->onPressHandler.push_back([](engine::GameObject*) { send(msg::shoot_fire_demo, "fire", 0); });
        e->onEndPressHandler.push_back(cancel);
    }
    if (shoot2_slider) {
        UGUIEventSystem* e = UGUIEventSystem::Get(shoot2_slider);
        e->onPressHandler.push_back([this](engine::GameObject*) { startFire(); });
        e->onEndPressHandler.push_back(cancel);
        e->onBeginDragHandler.push_back([this](const engine::PointerEventData& p) { mLastTouchY = p.position.y; });
        e->onDragHandler.push_back([this](const engine::PointerEventData& p) { pull(p.position.y); });
        e->onEndDragHandler.push_back([this](const engine::PointerEventData&) { cancelShooting(); });
    }
    auto& mc = MessageCenter::_Instance();
    mc.AddListener(msg::shoot_press_demo, MsgHandler(this, &RangeBottomLite::onPress));
    mc.AddListener(msg::shoot_fire_demo, MsgHandler(this, &RangeBottomLite::onFire));
    mc.AddListener(msg::shoot_cancel_demo, MsgHandler(this, &RangeBottomLite::onCancel));
    mc.AddListener(msg::comboGunGuideComplete, MsgHandler(this, &RangeBottomLite::onComplete));
    refreshOpenPage();
}

void RangeBottomLite::OnDestroy() {
    engine::Scheduler::main().cancel(fireRepeat_);
    stopDemo();
}

void RangeBottomLite::refreshOpenPage() {
    mUseWeapon = RangeModel::UseWeapon();
    if (shootCombo) shootCombo->SetActive(mUseWeapon && mUseWeapon->isComboGun);
    // The ticks are state as well as pictures: onPress and dismissHint read whether they are
    // active, so they have to be off before a new practice.
    for (engine::GameObject* o : {mGuidePanel, mTick1, mTick2, mOperationHint})
        if (o) o->SetActive(false);
    strength_ = 0;
    playIntro();
}

void RangeBottomLite::stopDemo() {
    intro_.Kill();
    loop_.Kill();
    hint_.Kill();
}

// The line opens in 0.45 s, the panel slides up in 0.55 s and the line closes in 0.45 s, so the
// loop starts after 1.45 s. A missing object just drops its part.
void RangeBottomLite::playIntro() {
    stopDemo();
    engine::Sequence s = engine::Sequence::Create();
    if (mGuideLine) {
        mGuideLine->SetActive(true);
        engine::Transform& t = mGuideLine->transform();
        t.setLocalScale({0.01f, 1, 1});
        s.Append(engine::DOScaleX(t, 1.0f, 0.45f));
    }
    if (mGuidePanel) {
        mGuidePanel->SetActive(true);
        engine::Transform& t = mGuidePanel->transform();
        const engine::RectTransform* rt = mGuidePanel->rectTransform();
        const float h = rt ? rt->sizeDelta().y : 0;
        // The panel starts one full height below its rest: a rest of 0 and a height of 300 start
        // it at -300. Using the stored rest height keeps replays from shifting it.
        t.setLocalPosition(t.localPosition().x, panelRestY_ - h, 0);
        s.Append(engine::DOLocalMoveY(t, panelRestY_, 0.55f));
    }
    if (mGuideLine) s.Append(engine::DOScaleX(mGuideLine->transform(), 0.01f, 0.45f));
    // The loop is created only when the intro ends, so killing the intro early also means that no
    // loop begins.
    s.AppendCallback([this] {
        if (mGuideLine) mGuideLine->SetActive(false);
        resetDemo();
        // Endless 4.2 s turns: pull down, press caption, meter fills, reset.
        loop_ = engine::Sequence::Create()
                    .AppendCallback([this] { demoTurn(); })
                    .AppendInterval(4.2f)
                    .SetLoops(-1)
                    .SetOwner(gameObject().weakHandle());
    });
    s.SetOwner(gameObject().weakHandle());
    intro_ = s;
}

// Sets the first picture of a turn: slide caption shown, press caption transparent, meter empty,
// slider at rest. It runs before the first turn and again at the end of each.
void RangeBottomLite::resetDemo() {
    if (mCaptionSlide) {
        mCaptionSlide->SetActive(true);
        setAlpha(mCaptionSlide, 1);
    }
    if (mCaptionPress) {
        mCaptionPress->SetActive(true);
        setAlpha(mCaptionPress, 0);
    }
    if (mDemoMeter) {
        engine::DOKill(mDemoMeter);
        mDemoMeter->setFillAmount(0);
    }
    if (mDemoSlider) {
        engine::Transform& t = mDemoSlider->transform();
        engine::DOKill(&t);
        t.setLocalPosition(t.localPosition().x, demoRestY_, 0);
    }
}

// One turn takes 1.0 s for the pull, 0.4 s for the caption change, 2.0 s for the meter and 0.4 s
// for the last fade, 3.8 s in all. That leaves 0.4 s of rest before the next turn at 4.2 s; longer
// steps must still fit in that interval or turns will overlap.
void RangeBottomLite::demoTurn() {
    if (!mDemoSlider) return;
    engine::DOLocalMoveY(mDemoSlider->transform(), demoRestY_ - kDemoPull, 1.0f)
        .SetEase(engine::Ease::OutSine)
        .OnComplete([this] {
            engine::Sequence s = engine::Sequence::Create();
            if (mCaptionPress) s.Append(engine::DOFade(*RangeFx::group(mCaptionPress), 1, 0.4f).SetEase(engine::Ease::OutSine));
            // Join runs this fade together with the one before it, so the two captions cross over
            // in the same 0.4 s.
            if (mCaptionSlide) s.Join(engine::DOFade(*RangeFx::group(mCaptionSlide), 0, 0.4f).SetEase(engine::Ease::OutSine));
            if (mDemoMeter) s.Append(engine::DOFillAmount(*mDemoMeter, 1, 2.0f));
            if (mCaptionPress) s.Append(engine::DOFade(*RangeFx::group(mCaptionPress), 0, 0.4f));
            s.AppendCallback([this] { resetDemo(); }).SetOwner(gameObject().weakHandle());
        });
}

void RangeBottomLite::startFire() {
    send(msg::shoot_fire_demo, "fire", 0);
    // The handle holds a single repeat, so the previous one is cancelled before a new one replaces
    // it.
    engine::Scheduler::main().cancel(fireRepeat_);
    const float speed = mUseWeapon && mUseWeapon->speed > 0 ? mUseWeapon->speed : 1.0f;
    // At a speed of 4 the shots are 0.25 s apart, and -1 repeats them until the handle is
    // cancelled.
    fireRepeat_ = engine::Scheduler::main().repeat(1.0f / speed, [] { send(msg::shoot_fire_demo); }, -1, this);
}

void RangeBottomLite::pull(float screenY) {
    // Zero means that no drag is active; cancelShooting sets it, so late drag events do nothing.
    if (mLastTouchY == 0) return;
    const float p = std::clamp(screenY - mLastTouchY, -COMBO_OFFSET_MAX, 0.0f);
    if (shoot2_slider) {
        engine::Transform& t = shoot2_slider->transform();
        engine::DOKill(&t);
        engine::DOLocalMoveY(t, p, 0.15f).SetEase(engine::Ease::OutSine);
    }
    // Half of COMBO_OFFSET_MAX gives 0.5, a pull beyond the limit gives 1 and an upward one 0. The
    // message reaches onPress in this class too, which works the hint.
    send(msg::shoot_press_demo, "press", std::fabs(p) / COMBO_OFFSET_MAX);
}

void RangeBottomLite::cancelShooting() {
    if (shoot2_slider) {
        engine::Transform& t = shoot2_slider->transform();
        engine::DOKill(&t);
        engine::DOLocalMoveY(t, 0, 0.25f);
    }
    mLastTouchY = 0;
    send(msg::shoot_press_demo, "press", 0.0f);
    engine::Scheduler::main().cancel(fireRepeat_);
    fireRepeat_ = {};
    if (mUseWeapon) mUseWeapon->stopShootSound();
    // Releasing the control before the meter is full has to stop it, or the practice would
    // complete without the hold.
    dismissHint();
}

void RangeBottomLite::showHint() {
    if (!mOperationHint) return;
    mOperationHint->SetActive(true);
    // The earlier fill is stopped so that its callback cannot report completion for a hold that
    // was broken off.
    hint_.Kill();
    engine::CanvasGroup* g = RangeFx::group(mOperationHint);
    // A fade-out from dismissHint may still be running, and its callback would switch off the hint
    // just shown.
    engine::DOKill(g);
    engine::DOFade(*g, 1, 0.35f).SetEase(engine::Ease::OutSine);
    if (!mHintMeter) return;
    engine::DOKill(mHintMeter);
    mHintMeter->setFillAmount(0);
    // The full meter is what completes the practice, so without mHintMeter the function returns
    // above and shoot_over_demo is not sent from here.
    hint_ = engine::DOFillAmount(*mHintMeter, 1, 2.0f).SetEase(engine::Ease::OutSine).OnComplete([this] {
        send(msg::shoot_over_demo);
        if (mTick2) mTick2->SetActive(true);
    });
}

void RangeBottomLite::dismissHint() {
    // Once the second tick is lit the practice is done, and the hint stays in place even when the
    // player lets go.
    if (!mOperationHint || (mTick2 && mTick2->activeSelf())) return;
    hint_.Kill();
    engine::GameObject* hint = mOperationHint;
    engine::CanvasGroup* g = RangeFx::group(hint);
    engine::DOKill(g);
    engine::DOFade(*g, 0, 0.35f).SetEase(engine::Ease::OutSine).OnComplete([hint] { hint->SetActive(false); });
    if (mHintMeter) {
        engine::DOKill(mHintMeter);
        engine::DOFillAmount(*mHintMeter, 0, 0.35f).SetEase(engine::Ease::OutSine);
    }
    // Clearing the first tick lets the next pull past half strength show the hint again.
    if (mTick1) mTick1->SetActive(false);
}

void RangeBottomLite::onPress(const KeyAndValue* kv) {
    strength_ = RangeFx::valueFloat(kv, 0);
    const bool tick1 = mTick1 && mTick1->activeSelf();
    // The first tick works as a latch, so showHint runs once per crossing and not on every drag
    // event: 0.6 lights it, 0.7 changes nothing, 0.4 dismisses the hint. Exactly 0.5 leaves things
    // as they are.
    if (strength_ > 0.5f && mTick1 && !tick1) {
        mTick1->SetActive(true);
        showHint();
    } else if (strength_ < 0.5f && tick1) {
        dismissHint();
    }
}

void RangeBottomLite::onFire(const KeyAndValue*) {
    if (mUseWeapon) mUseWeapon->playShootSound();
}

void RangeBottomLite::onCancel(const KeyAndValue*) { cancelShooting(); }

void RangeBottomLite::onComplete(const KeyAndValue*) {
    // Firing and its sound stop first, then the demonstration, so nothing started by a touch or by
    // the loop's handle keeps repeating after the guide ends.
    cancelShooting();
    stopDemo();
}
