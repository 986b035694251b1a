/*
 * Forwards each timeline call to the manager that owns the sequence, which stores it as one item.
 * A null or stale handle skips the work but still returns itself, so a chain keeps going. Start
 * times are not known at this point; the manager's layout() works them out later by replaying the
 * items in call order.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenManager.h"

namespace engine {

Sequence Sequence::Create() { return TweenManager::Current().NewSequence(); }

Sequence& Sequence::Append(const TweenBase& tween) {
    uint32_t i;
    if (m_ && m_->resolve(*this, i)) m_->append(i, tween, 0, 0);
    return *this;
}

Sequence& Sequence::Join(const TweenBase& tween) {
    uint32_t i;
    // append() reads 0 as Append, 1 as Join and 2 as Insert.
    if (m_ && m_->resolve(*this, i)) m_->append(i, tween, 1, 0);
    return *this;
}

Sequence& Sequence::Insert(float time, const TweenBase& tween) {
    uint32_t i;
    if (m_ && m_->resolve(*this, i)) m_->append(i, tween, 2, time);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    uint32_t i;
    if (m_ && m_->resolve(*this, i)) m_->appendInterval(i, seconds, false);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    uint32_t i;
    if (m_ && m_->resolve(*this, i)) m_->appendInterval(i, seconds, true);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    uint32_t i;
    if (m_ && m_->resolve(*this, i)) m_->appendCallback(i, 0, true, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> fn) {
    uint32_t i;
    if (m_ && m_->resolve(*this, i)) m_->appendCallback(i, time, false, std::move(fn));
    return *this;
}

}  // namespace engine
