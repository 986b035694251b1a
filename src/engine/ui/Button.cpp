/*
 * Runs a button's press, click and scale animation. Pointer down and up start the shrink and the
 * spring back through animateTo, which only records the animation; Update advances it and writes
 * the scale. Clicks from the pointer and from code both go through click(), which calls the
 * listeners and then the named method.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"

ZORV_REGISTER_COMPONENT(engine::Button)

namespace engine {

void Button::readFields(const FieldReader& r) {
    r.get("onClick", onClickMethod_);
    r.get("interactable", interactable_);
}

namespace {
// Passes 1 before settling there: at t = 0.5 it gives about 1.088, so a release from 0.92 to 1 is
// then at a factor of about 1.007.
float outBack(float t) {
    const float s = 1.70158f;
    t -= 1;
    return t * t * ((s + 1) * t + s) + 1;
}
float outQuad(float t) { return 1 - (1 - t) * (1 - t); }
}  // namespace

void Button::setInteractable(bool on) {
    interactable_ = on;
    // With pressed_ cleared, the later OnPointerUp returns early, so the spring back has to start
    // here.
    if (!on && pressed_) {
        pressed_ = false;
        animateTo(1, 0.2f, true);
    }
}

bool Button::isInteractable() const { return interactable_ && CanvasGroup::interactableAt(gameObject()); }

int Button::addListener(std::function<void()> fn) {
    int id = nextListener_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
}

void Button::removeListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](auto& l) { return l.first == id; }),
                     listeners_.end());
}

void Button::removeAllListeners() { listeners_.clear(); }

void Button::click() {
    if (!isInteractable()) return;
    std::weak_ptr<void> alive = weakHandle();
    // A listener may remove listeners or destroy the button: walk a copy.
    auto copy = listeners_;
    for (auto& [id, fn] : copy) {
        if (alive.expired()) return;
        if (fn) fn();
    }
    // The listeners may have destroyed the button, so the alive test must come before any member
    // is read.
    if (!alive.expired() && !onClickMethod_.empty() && !gameObject().InvokeMethodUpwards(onClickMethod_))
        Log::warn("button " + gameObject().path() + ": no method " + onClickMethod_);
}

void Button::animateTo(float target, float duration, bool overshoot) {
    // The base is taken only at rest. A press during the spring back would otherwise take the
    // half-shrunk scale as the base, and the button would end at the wrong size.
    if (!animating_ && factor_ == 1 && target != 1) baseScale_ = transform().localScale();
    animFrom_ = factor_;
    animTo_ = target;
    animTime_ = 0;
    animDuration_ = duration;
    animOvershoot_ = overshoot;
    animating_ = true;
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!isInteractable()) return;
    pressed_ = true;
    animateTo(kPressedScale, 0.08f, false);
}

void Button::OnPointerUp(const PointerEventData&) {
    if (!pressed_) return;
    pressed_ = false;
    animateTo(1, 0.25f, true);
}

void Button::OnPointerClick(const PointerEventData&) { click(); }

void Button::Update(float) {
    if (!animating_) return;
    // Real time: the press feels the same when the game is paused or slowed.
    animTime_ += Time::unscaledDeltaTime();
    // A duration of 0 jumps straight to the end instead of dividing by zero.
    float t = animDuration_ > 0 ? std::min(animTime_ / animDuration_, 1.0f) : 1.0f;
    float e = animOvershoot_ ? outBack(t) : outQuad(t);
    factor_ = animFrom_ + (animTo_ - animFrom_) * e;
    if (t >= 1) {
        factor_ = animTo_;
        animating_ = false;
    }
    transform().setLocalScale(baseScale_ * factor_);
}

void Button::OnDisable() {
    // Leave the button at its own size when it goes away mid-press.
    if (animating_ || factor_ != 1) transform().setLocalScale(baseScale_);
    animating_ = false;
    factor_ = 1;
    pressed_ = false;
}

}  // namespace engine
