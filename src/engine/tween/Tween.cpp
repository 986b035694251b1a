/*
 * Implements the handle side of tweens. A handle holds only a manager pointer, a slot index and a
 * generation; a call resolves these to a live slot and then reads or changes that slot's flags and
 * fields, or passes the work to the manager. Options mostly just store values that the manager
 * reads on its next step, while Restart, Kill, Complete and From act at once and can run user
 * code.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/tween/TweenManager.h"

namespace engine {

// Every handle call resolves its slot first; a stale handle does nothing.
#define ZORV_TWEEN_SLOT(...)                          \
    uint32_t i;                                       \
    if (!m_ || !m_->resolve(*this, i)) return __VA_ARGS__

bool TweenBase::IsActive() const {
    ZORV_TWEEN_SLOT(false);
    (void)i;
    return true;
}

bool TweenBase::IsPlaying() const {
    ZORV_TWEEN_SLOT(false);
    // A tween still waiting out its delay counts as playing, since only pause and completion are
    // tested.
    return !(m_->hot(i).flags & (TweenManager::kPaused | TweenManager::kComplete));
}

bool TweenBase::IsComplete() const {
    ZORV_TWEEN_SLOT(false);
    return m_->hot(i).flags & TweenManager::kComplete;
}

bool TweenBase::IsPaused() const {
    ZORV_TWEEN_SLOT(false);
    return m_->hot(i).flags & TweenManager::kPaused;
}

float TweenBase::Duration(bool includeLoops) const {
    ZORV_TWEEN_SLOT(0.0f);
    // A sequence has no length until its items are placed. For a plain tween or a started sequence
    // this call does nothing.
    m_->layout(i);
    const auto& h = m_->hot(i);
    if (!includeLoops) return h.duration;
    return h.loops < 0 ? -1.0f : h.duration * static_cast<float>(h.loops);
}

float TweenBase::Elapsed(bool includeLoops) const {
    ZORV_TWEEN_SLOT(0.0f);
    const auto& h = m_->hot(i);
    if (!includeLoops) return (h.flags & TweenManager::kComplete) ? h.duration : h.position;
    return m_->ownTime(i);
}

float TweenBase::Delay() const {
    ZORV_TWEEN_SLOT(0.0f);
    return m_->hot(i).delay;
}

int TweenBase::Loops() const {
    ZORV_TWEEN_SLOT(0);
    return m_->hot(i).loops;
}

int TweenBase::CompletedLoops() const {
    ZORV_TWEEN_SLOT(0);
    const auto& h = m_->hot(i);
    // The last loop is not added to h.loop when the tween completes, so the flag supplies it: 3
    // loops end with loop at 2, plus 1 gives 3.
    return h.loop + ((h.flags & TweenManager::kComplete) ? 1 : 0);
}

float TweenBase::TimeScale() const {
    ZORV_TWEEN_SLOT(0.0f);
    return m_->hot(i).timeScale;
}

const void* TweenBase::Target() const {
    ZORV_TWEEN_SLOT(nullptr);
    return m_->cold(i).target;
}

void TweenBase::Pause() const {
    ZORV_TWEEN_SLOT();
    m_->hot(i).flags |= TweenManager::kPaused;
}

void TweenBase::Play() const {
    ZORV_TWEEN_SLOT();
    m_->hot(i).flags &= ~TweenManager::kPaused;
}

void TweenBase::TogglePause() const {
    ZORV_TWEEN_SLOT();
    m_->hot(i).flags ^= TweenManager::kPaused;
}

void TweenBase::Restart(bool includeDelay) const {
    ZORV_TWEEN_SLOT();
    m_->restartNode(i, includeDelay);
}

void TweenBase::Kill(bool complete) const {
    ZORV_TWEEN_SLOT();
    TweenManager::Scope s(*m_);
    if (complete) m_->completeNode(i);
    // Completing may already have killed the node, through auto-kill or a callback, so the
    // generation is checked again.
    if (m_->valid(i, gen_)) m_->killNode(i);
}

void TweenBase::Complete() const {
    ZORV_TWEEN_SLOT();
    m_->completeNode(i);
}

void TweenBase::setDelay(float seconds) const {
    ZORV_TWEEN_SLOT();
    auto& h = m_->hot(i);
    h.delay = std::max(0.0f, seconds);
    // After the start a new delay is only stored; it takes effect at the next Restart that
    // includes the delay.
    if (h.flags & TweenManager::kStarted) return;
    h.delayElapsed = 0;
    if (h.delay > 0)
        h.flags &= ~TweenManager::kDelayDone;
    else
        h.flags |= TweenManager::kDelayDone;
}

void TweenBase::setLoops(int loops, LoopType type) const {
    ZORV_TWEEN_SLOT();
    auto& h = m_->hot(i);
    // Any negative count becomes -1 and zero becomes 1, so -5 means infinite and 0 plays once.
    h.loops = loops < 0 ? -1 : std::max(1, loops);
    // A nested tween needs a finite length, or its sequence could not be laid out.
    if ((h.flags & TweenManager::kNested) && h.loops < 0) h.loops = 1;
    h.loopType = type;
}

void TweenBase::setTimeScale(float scale) const {
    ZORV_TWEEN_SLOT();
    // Negative and NaN scales become 0, which holds the tween still because update() skips steps
    // that are not positive.
    m_->hot(i).timeScale = scale > 0 ? scale : 0.0f;
}

void TweenBase::setSmoothTime(bool smooth) const {
    ZORV_TWEEN_SLOT();
    auto& h = m_->hot(i);
    if (smooth)
        h.flags |= TweenManager::kSmoothTime;
    else
        h.flags &= ~TweenManager::kSmoothTime;
}

void TweenBase::setTarget(const void* target) const {
    ZORV_TWEEN_SLOT();
    m_->cold(i).target = target;
}

void TweenBase::setOwner(std::weak_ptr<void> owner) const {
    ZORV_TWEEN_SLOT();
    const std::weak_ptr<void> none;
    // Both an empty and an expired weak_ptr report expired(). Comparing ownership with an empty
    // one tells them apart: empty removes the owner, expired ends the tween.
    const bool empty = !owner.owner_before(none) && !none.owner_before(owner);
    auto& h = m_->hot(i);
    if (empty) {
        h.flags &= ~TweenManager::kHasOwner;
        m_->owner(i).reset();
        return;
    }
    // Must be read before the move, which leaves the local pointer empty.
    const bool gone = owner.expired();
    m_->owner(i) = std::move(owner);
    h.flags |= TweenManager::kHasOwner;
    // Started on something already being destroyed: end now, silently.
    if (gone && !(h.flags & TweenManager::kNested)) {
        TweenManager::Scope s(*m_);
        if (m_->valid(i, gen_)) m_->killNode(i);
    }
}

void TweenBase::setAutoKill(bool autoKill) const {
    ZORV_TWEEN_SLOT();
    auto& h = m_->hot(i);
    if (autoKill)
        h.flags |= TweenManager::kAutoKill;
    else
        h.flags &= ~TweenManager::kAutoKill;
}

namespace {
// Shared ownership lets fire() keep a callback alive while that callback replaces itself. An empty
// function becomes null, which fire() skips.
std::shared_ptr<const std::function<void()>> wrap(std::function<void()> fn) {
    if (!fn) return nullptr;
    return std::make_shared<const std::function<void()>>(std::move(fn));
}
}  // namespace

void TweenBase::onUpdate(std::function<void()> fn) const {
    ZORV_TWEEN_SLOT();
    auto& h = m_->hot(i);
    if (fn)
        h.flags |= TweenManager::kHasOnUpdate;
    else
        h.flags &= ~TweenManager::kHasOnUpdate;
    // The hot flag set above mirrors this field, so update() can choose its fast path without
    // reading the cold data.
    m_->cold(i).onUpdate = wrap(std::move(fn));
}

void TweenBase::onStepComplete(std::function<void()> fn) const {
    ZORV_TWEEN_SLOT();
    m_->cold(i).onStepComplete = wrap(std::move(fn));
}

void TweenBase::onComplete(std::function<void()> fn) const {
    ZORV_TWEEN_SLOT();
    m_->cold(i).onComplete = wrap(std::move(fn));
}

Tween& Tween::SetEase(Ease ease) {
    const EaseParams p = DefaultEaseParams(ease);
    return SetEase(ease, p.amplitude, p.period);
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude) {
    return SetEase(ease, overshootOrAmplitude, DefaultEaseParams(ease).period);
}

Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
    ZORV_TWEEN_SLOT(*this);
    auto& h = m_->hot(i);
    // A punch keeps its swing count and elasticity in easeA and easeB, so setting an ease would
    // overwrite them.
    if ((h.flags & TweenManager::kSequence) || h.mode == TweenManager::Mode::Punch) return *this;
    h.ease = ease;
    h.easeA = amplitude;
    h.easeB = period;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    // The flag is read once, when the tween starts, and is not used after From() has fixed both
    // ends.
    ZORV_TWEEN_SLOT(*this);
    auto& h = m_->hot(i);
    if (relative)
        h.flags |= TweenManager::kRelative;
    else
        h.flags &= ~TweenManager::kRelative;
    return *this;
}

Tween& Tween::From(bool relative) {
    ZORV_TWEEN_SLOT(*this);
    // The zero vector is ignored: with useGiven false, fromNode() takes the stored end value as
    // the starting point.
    m_->fromNode(i, glm::vec4(0), false, relative);
    return *this;
}

void Tween::fromPacked(const glm::vec4& value, bool relative) const {
    ZORV_TWEEN_SLOT();
    m_->fromNode(i, value, true, relative);
}

#undef ZORV_TWEEN_SLOT

}  // namespace engine
