/*
 * Shows a number each time one of three timing messages arrives, then hides its object again.
 * Awake finds the label and rect, subscribes and deactivates the object; onTiming passes the value
 * on to showSecond, which restarts the whole animation from a known state. OnDestroy takes the
 * subscriptions back.
 */
#include "frame/widgets/TimingUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/messages/ModeMessages.h"

ZORV_REGISTER_COMPONENT(TimingUI)

namespace {
// The range, the shooting level and the timed level each announce their last seconds.
constexpr const char* kTimingMessages[] = {msg::timing, msg::nl_level_timing, msg::level_timing};
}  // namespace

void TimingUI::Awake() {
    mRect = gameObject().rectTransform();
    // The resting height is stored once here, because a later reading could catch the number in
    // mid-drop.
    if (mRect) mRestY = mRect->anchoredPosition().y;
    mLabel = gameObject().GetComponent<engine::Text>();
    if (!mLabel) mLabel = gameObject().GetComponentInChildren<engine::Text>(true);
    for (const char* name : kTimingMessages) MessageCenter::_Instance().AddListener(name, MsgHandler(this, &TimingUI::onTiming));
    mListening = true;
    // Hidden until the last seconds; it keeps listening while inactive.
    gameObject().SetActive(false);
}

void TimingUI::OnDestroy() {
    stopAnimations();
    if (!mListening) return;
    for (const char* name : kTimingMessages) MessageCenter::_Instance().RemoveListener(name, MsgHandler(this, &TimingUI::onTiming));
    mListening = false;
}

void TimingUI::onTiming(const KeyAndValue* kv) {
    if (!kv) return;
    // The value may come as an int or a float; a float is cut, not rounded, so 4.9 shows 4.
    if (const int* s = kv->get<int>()) showSecond(*s);
    else if (const float* f = kv->get<float>()) showSecond(static_cast<int>(*f));
}

void TimingUI::stopAnimations() {
    if (mSequence) mSequence.Kill();
    engine::DOKill(&transform());
    if (mRect) engine::DOKill(mRect);
    if (mLabel) engine::DOKill(mLabel);
}

void TimingUI::showSecond(int seconds) {
    gameObject().SetActive(true);
    // A killed tween leaves scale, alpha and height wherever they had got to, so each is set
    // afresh below.
    stopAnimations();
    transform().setLocalScale(glm::vec3(1.0f));
    if (mLabel) {
        auto c = mLabel->color();
        c.a = 1.0f;
        mLabel->setColor(c);
        mLabel->setText(std::to_string(seconds));
    }
    // One number takes 0.4 + 0.4 + 0.6 = 1.4 s. If messages come a second apart, the next one cuts
    // in 0.2 s into the fade.
    mSequence = engine::Sequence::Create();
    mSequence.SetOwner(lifetime());
    if (mRect) {
        mRect->setAnchoredPosition(mRect->anchoredPosition().x, mRestY + kDropHeight);
        mSequence.Append(engine::DOAnchorPosY(*mRect, mRestY, kDropTime).SetEase(engine::Ease::OutElastic, 1.2f, 0.4f));
    } else {
        // Without a rect the drop becomes a pause of equal length, so the later steps keep their
        // timing.
        mSequence.AppendInterval(kDropTime);
    }
    mSequence.AppendInterval(kHoldTime);
    mSequence.Append(engine::DOScale(transform(), 1.5f, kVanishTime).SetEase(engine::Ease::InSine));
    if (mLabel) mSequence.Join(engine::DOFade(*mLabel, 0.0f, kVanishTime).SetEase(engine::Ease::InSine));
    engine::GameObject* self = &gameObject();
    mSequence.AppendCallback([self] { self->SetActive(false); });
}
