#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenValue.h"

namespace engine {

class TweenManager;
class Lifetime;

enum class LoopType : uint8_t {
    Restart,      // every loop starts again from the start value
    Yoyo,         // every other loop plays backwards
    Incremental,  // every loop continues from where the previous one ended
};

// A handle to a tween or a sequence living in a TweenManager. Handles are
// cheap to copy; once the tween is killed or completes (with auto-kill on, the
// default) every call on the handle is a no-op and IsActive() is false.
class TweenBase {
public:
    TweenBase() = default;

    bool IsActive() const;    // not killed (a completed tween with auto-kill off stays active)
    bool IsPlaying() const;   // active, not paused, not complete
    bool IsComplete() const;
    bool IsPaused() const;
    explicit operator bool() const { return IsActive(); }

    float Duration(bool includeLoops = false) const;  // without the delay; -1 when infinite
    float Elapsed(bool includeLoops = false) const;   // without the delay
    float Delay() const;
    int Loops() const;
    int CompletedLoops() const;
    float TimeScale() const;
    const void* Target() const;

    void Pause() const;
    void Play() const;
    void TogglePause() const;
    // Back to the start value and playing again.
    void Restart(bool includeDelay = true) const;
    // Removes it. With complete = true it is first moved to its end, firing its callbacks;
    // the default never touches the value again.
    void Kill(bool complete = false) const;
    // Moves to the end and fires the callbacks (no-op for infinite loops).
    void Complete() const;

    bool operator==(const TweenBase& o) const { return m_ == o.m_ && index_ == o.index_ && gen_ == o.gen_; }

protected:
    TweenBase(TweenManager* m, uint32_t index, uint32_t gen) : m_(m), index_(index), gen_(gen) {}

    void setDelay(float seconds) const;
    void setLoops(int loops, LoopType type) const;
    void setTimeScale(float scale) const;
    void setSmoothTime(bool smooth) const;
    void setTarget(const void* target) const;
    void setOwner(std::weak_ptr<void> owner) const;
    void setAutoKill(bool autoKill) const;
    void onUpdate(std::function<void()> fn) const;
    void onStepComplete(std::function<void()> fn) const;
    void onComplete(std::function<void()> fn) const;

    TweenManager* m_ = nullptr;
    uint32_t index_ = 0;
    uint32_t gen_ = 0;

    friend class TweenManager;
    friend class Sequence;
};

// The options shared by tweens and sequences, chainable.
template <class Self>
class TweenOptions : public TweenBase {
public:
    Self& SetDelay(float seconds) { setDelay(seconds); return self(); }
    // loops: a count, or -1 for infinite.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) { setLoops(loops, type); return self(); }
    Self& SetTimeScale(float scale) { setTimeScale(scale); return self(); }
    // Steps by the smoothed frame time (steadier motion on uneven frames).
    Self& SetSmoothTime(bool smooth = true) { setSmoothTime(smooth); return self(); }
    // Kill(target) and IsTweening(target) find it by this.
    Self& SetTarget(const void* target) { setTarget(target); return self(); }
    // Once the owner has expired the tween ends silently: no value, no callback.
    Self& SetOwner(std::weak_ptr<void> owner) { setOwner(std::move(owner)); return self(); }
    Self& SetOwner(const Lifetime& owner);
    // With auto-kill off a completed tween stays for Restart.
    Self& SetAutoKill(bool autoKill) { setAutoKill(autoKill); return self(); }
    Self& OnUpdate(std::function<void()> fn) { onUpdate(std::move(fn)); return self(); }
    // After every loop, the last one included.
    Self& OnStepComplete(std::function<void()> fn) { onStepComplete(std::move(fn)); return self(); }
    Self& OnComplete(std::function<void()> fn) { onComplete(std::move(fn)); return self(); }

protected:
    Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public TweenOptions<Tween> {
public:
    Tween() = default;
    // A Tween handle may also hold a sequence (to store and kill either alike).
    Tween(const TweenBase& other) { static_cast<TweenBase&>(*this) = other; }  // NOLINT: implicit on purpose

    Tween& SetEase(Ease ease);
    // overshoot for back curves; amplitude (and period) for elastic ones.
    Tween& SetEase(Ease ease, float overshootOrAmplitude);
    Tween& SetEase(Ease ease, float amplitude, float period);
    // The end value is an offset from the value the tween starts from.
    Tween& SetRelative(bool relative = true);
    // Plays from the given end value (or start + end when relative) to the current
    // value, which is read now; the from value is applied at once.
    Tween& From(bool relative = false);
    template <class T>
    Tween& From(const T& fromValue) {
        fromPacked(TweenValue<T>::pack(fromValue), false);
        return *this;
    }

private:
    void fromPacked(const glm::vec4& value, bool relative) const;
};

}  // namespace engine

#include "engine/core/Lifetime.h"

namespace engine {
template <class Self>
Self& TweenOptions<Self>::SetOwner(const Lifetime& owner) {
    setOwner(owner.weak());
    return self();
}
}  // namespace engine
