#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace engine {

// Owns and steps every tween and sequence. Tweens live in fixed-size chunks of
// contiguous records (the per-frame state apart from the rarely used parts), so
// a frame walks memory in order and never allocates.
//
// Making a tween for any property:
//
//   engine::To<float>([img] { return img->alpha(); },
//                     [img](float a) { img->setAlpha(a); }, 0.0f, 0.3f)
//       .SetTarget(img)              // found by Kill(img) / IsTweening(img)
//       .SetOwner(img->lifetime())   // ends silently once the object is gone
//       .SetEase(Ease::OutSine);
//
// Value types: float, glm::vec2/vec3/vec4, engine::Color and glm::quat (slerped;
// tween Euler angles as a vec3 to turn past 360 degrees). The getter is read once,
// when the tween starts (after its delay); the setter runs every update.
//
// Callbacks and setters may create, kill, restart or destroy anything, their own
// tween included. A tween created during an update first moves on the next one.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager the free functions and shortcut helpers use: the one set with
    // SetCurrent, else a built-in one.
    static TweenManager& Current();
    static void SetCurrent(TweenManager* manager);

    template <class T, class Getter, class Setter>
    Tween To(Getter&& getter, Setter&& setter, const T& end, float duration);
    // Writes straight into a float (the fastest kind).
    Tween To(float* value, float end, float duration);
    // Animates nothing: a timer for OnComplete, or a gap inside a sequence.
    Tween Wait(float duration);
    // Shakes the value out from its current value towards current + punch and back,
    // `vibrato` swings a second, each swing smaller; elasticity 0..1 is how far the
    // swings pass back beyond the start. Ends where it started.
    template <class T, class Getter, class Setter>
    Tween Punch(Getter&& getter, Setter&& setter, const T& punch, float duration, float vibrato = 10,
                float elasticity = 1);
    Sequence NewSequence();

    // Advances every running tween by scaled game time; 0 moves nothing. Tweens set
    // to smooth time step by smoothedDt instead (the scaled time when not given).
    void update(float scaledDt, float smoothedDt = -1);

    // Tweens and sequences with that target, nested ones included. Returns how many.
    int Kill(const void* target, bool complete = false);
    int Pause(const void* target);
    int Play(const void* target);
    bool IsTweening(const void* target) const;
    void KillAll();
    int ActiveCount() const;

private:
    friend class TweenBase;
    friend class Tween;
    friend class Sequence;

    enum Flag : uint32_t {
        kAlive = 1u << 0,
        kDead = 1u << 1,      // killed, slot freed once no callback is running
        kNested = 1u << 2,    // driven by a sequence
        kPaused = 1u << 3,
        kComplete = 1u << 4,
        kFresh = 1u << 5,     // made during this update
        kStarted = 1u << 6,   // start value read / sequence locked
        kDelayDone = 1u << 7,
        kSequence = 1u << 8,
        kHasOwner = 1u << 9,
        kHasOnUpdate = 1u << 10,
        kRelative = 1u << 11,
        kFromSet = 1u << 12,  // start and end fixed by From()
        kAutoKill = 1u << 13,
        kSeqFresh = 1u << 14, // a sequence at the very start of a loop (callbacks at 0 pending)
        kSmoothTime = 1u << 15,
    };
    static constexpr uint32_t kRunMask = kAlive | kDead | kNested | kPaused | kComplete | kFresh;

    int setPaused(const void* target, bool paused);

    enum class Mode : uint8_t { None, Float, Linear, Slerp, Punch };

    struct Hot {
        glm::vec4 start{0};
        glm::vec4 change{0};  // end - start; the end itself for slerp
        void (*apply)(void*, const glm::vec4&) = nullptr;
        void* ctx = nullptr;  // setter object, or the float for Mode::Float
        float position = 0;   // within the current loop
        float duration = 0;
        float delay = 0;
        float delayElapsed = 0;
        float timeScale = 1;
        float easeA = 0;
        float easeB = 0;
        int32_t loops = 1;  // -1: infinite
        int32_t loop = 0;   // index of the current loop
        uint32_t flags = 0;
        Ease ease = kDefaultEase;
        LoopType loopType = LoopType::Restart;
        Mode mode = Mode::None;
    };

    static constexpr std::size_t kSetterBytes = 48;
    static constexpr uint32_t kNone = 0xffffffffu;

    using Callback = std::shared_ptr<const std::function<void()>>;

    enum class SeqOp : uint8_t { Append, Join, Insert, AppendInterval, PrependInterval, AppendCallback, InsertCallback };
    struct SeqItem {
        SeqOp op = SeqOp::Append;
        uint32_t index = kNone;  // kNone: a callback or an interval
        uint32_t gen = 0;
        float param = 0;   // insert time or interval length
        float start = 0;   // laid out when the sequence starts
        float length = 0;  // delay + all loops
        std::function<void()> callback;
    };
    struct SeqData {
        std::vector<SeqItem> items;
    };

    struct Cold {
        uint32_t gen = 1;
        uint32_t epoch = 0;  // bumped by kill and restart: stops work already under way
        const void* target = nullptr;
        std::function<glm::vec4()> getter;
        uint32_t parent = kNone;  // the sequence holding it
        Callback onUpdate, onStepComplete, onComplete;
        glm::vec4 end{0};
        void (*destroySetter)(void*) = nullptr;
        std::unique_ptr<SeqData> seq;
        alignas(16) unsigned char setterBuf[kSetterBytes];
    };

    static constexpr uint32_t kChunkBits = 10;
    static constexpr uint32_t kChunk = 1u << kChunkBits;

    Hot& hot(uint32_t i) { return hotChunks_[i >> kChunkBits][i & (kChunk - 1)]; }
    const Hot& hot(uint32_t i) const { return hotChunks_[i >> kChunkBits][i & (kChunk - 1)]; }
    Cold& cold(uint32_t i) { return coldChunks_[i >> kChunkBits][i & (kChunk - 1)]; }
    // Owners sit in their own compact array: checked every frame, unlike the rest of Cold.
    std::weak_ptr<void>& owner(uint32_t i) { return ownerChunks_[i >> kChunkBits][i & (kChunk - 1)]; }
    const std::weak_ptr<void>& owner(uint32_t i) const { return ownerChunks_[i >> kChunkBits][i & (kChunk - 1)]; }
    const Cold& cold(uint32_t i) const { return coldChunks_[i >> kChunkBits][i & (kChunk - 1)]; }

    // Keeps slots alive while user code runs; frees killed ones when the outermost call ends.
    struct Scope {
        explicit Scope(TweenManager& m) : m_(m) { ++m_.depth_; }
        ~Scope() {
            if (--m_.depth_ == 0) m_.flushFrees();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        TweenManager& m_;
    };
    // Identifies one run of work on a top-level node; invalid once it is killed or restarted.
    struct Guard {
        uint32_t index, gen, epoch;
    };

    uint32_t allocate();
    uint32_t newTweener(Mode mode, const glm::vec4& end, float duration);
    void flushFrees();
    void freeNode(uint32_t i);
    void killNode(uint32_t i);
    bool valid(uint32_t i, uint32_t gen) const;
    bool guardOk(const Guard& g) const;
    bool ownerGone(uint32_t i) const;

    void updateNode(uint32_t i, float step);
    void startTweener(uint32_t i);
    void applyValue(uint32_t i);
    // Moves a tween or sequence by delta seconds of its own time (not the delay).
    // Returns false when the work on the guarded node must stop.
    bool moveNode(uint32_t i, float delta, bool silent, const Guard& g);
    bool moveTweener(uint32_t i, float delta, bool silent, const Guard& g);
    bool moveSequence(uint32_t i, float delta, bool silent, const Guard& g);
    bool sequenceSpan(uint32_t i, float from, float to, bool silent, const Guard& g);
    bool setChildTime(uint32_t i, float time, bool silent, const Guard& g);
    float childTime(uint32_t i) const;
    float nodeLength(uint32_t i) const;
    float ownTime(uint32_t i) const;
    void layout(uint32_t i);
    bool fire(const Callback& fn, const Guard& g);
    bool fireMoveCallbacks(uint32_t i, uint32_t gen, int64_t steps, bool completing, const Guard& g);
    bool fireItem(const std::function<void()>& fn, const Guard& g);
    void finishTopLevel(uint32_t i);

    // handle operations
    bool resolve(const TweenBase& h, uint32_t& i) const;
    void restartNode(uint32_t i, bool includeDelay);
    void completeNode(uint32_t i);
    bool rewindChildren(uint32_t i, const Guard& g);
    void fromNode(uint32_t i, const glm::vec4& value, bool useGiven, bool relative);
    void append(uint32_t seq, const TweenBase& child, int where, float time);
    void appendCallback(uint32_t seq, float time, bool atEnd, std::function<void()> fn);
    void appendInterval(uint32_t seq, float seconds, bool prepend);

    template <class H>
    H handle(uint32_t i) {
        H h;
        TweenBase& b = h;
        b.m_ = this;
        b.index_ = i;
        b.gen_ = cold(i).gen;
        return h;
    }

    template <class T, class Setter>
    void bindSetter(uint32_t i, Setter&& setter);

    std::vector<std::unique_ptr<Hot[]>> hotChunks_;
    std::vector<std::unique_ptr<Cold[]>> coldChunks_;
    std::vector<std::unique_ptr<std::weak_ptr<void>[]>> ownerChunks_;
    uint32_t size_ = 0;
    std::vector<uint32_t> freeList_;
    std::vector<uint32_t> pendingFree_;
    std::vector<uint32_t> fresh_;
    int depth_ = 0;
    bool updating_ = false;
    int active_ = 0;
};

template <class T, class Setter>
void TweenManager::bindSetter(uint32_t i, Setter&& setter) {
    using F = std::decay_t<Setter>;
    Hot& h = hot(i);
    Cold& c = cold(i);
    if constexpr (sizeof(F) <= sizeof(void*) && std::is_trivially_copyable_v<F> &&
                  std::is_trivially_destructible_v<F>) {
        // A setter holding one pointer lives in ctx itself: no extra memory read per frame.
        F f(std::forward<Setter>(setter));
        void* packed = nullptr;
        std::memcpy(&packed, static_cast<const void*>(&f), sizeof(F));
        h.ctx = packed;
        c.destroySetter = nullptr;
        h.apply = [](void* p, const glm::vec4& v) {
            alignas(F) unsigned char buf[sizeof(F)];
            std::memcpy(buf, &p, sizeof(F));
            (*std::launder(reinterpret_cast<F*>(buf)))(TweenValue<T>::unpack(v));
        };
        return;
    } else if constexpr (sizeof(F) <= kSetterBytes && alignof(F) <= 16 &&
                         std::is_nothrow_move_constructible_v<F>) {
        h.ctx = new (c.setterBuf) F(std::forward<Setter>(setter));
        c.destroySetter = [](void* p) { static_cast<F*>(p)->~F(); };
    } else {
        h.ctx = new F(std::forward<Setter>(setter));
        c.destroySetter = [](void* p) { delete static_cast<F*>(p); };
    }
    h.apply = [](void* p, const glm::vec4& v) { (*static_cast<F*>(p))(TweenValue<T>::unpack(v)); };
}

template <class T, class Getter, class Setter>
Tween TweenManager::To(Getter&& getter, Setter&& setter, const T& end, float duration) {
    const uint32_t i = newTweener(TweenValue<T>::kSlerp ? Mode::Slerp : Mode::Linear, TweenValue<T>::pack(end),
                                  duration);
    cold(i).getter = [g = std::forward<Getter>(getter)]() { return TweenValue<T>::pack(g()); };
    bindSetter<T>(i, std::forward<Setter>(setter));
    return handle<Tween>(i);
}

template <class T, class Getter, class Setter>
Tween TweenManager::Punch(Getter&& getter, Setter&& setter, const T& punch, float duration, float vibrato,
                          float elasticity) {
    static_assert(!TweenValue<T>::kSlerp, "punch a vector, not a quaternion");
    const uint32_t i = newTweener(Mode::Punch, TweenValue<T>::pack(punch), duration);
    Hot& h = hot(i);
    h.ease = Ease::Linear;
    h.easeA = vibrato * (duration > 0 ? duration : 0);
    h.easeB = elasticity < 0 ? 0 : (elasticity > 1 ? 1 : elasticity);
    cold(i).getter = [g = std::forward<Getter>(getter)]() { return TweenValue<T>::pack(g()); };
    bindSetter<T>(i, std::forward<Setter>(setter));
    return handle<Tween>(i);
}

// Shorthands on TweenManager::Current().
template <class T, class Getter, class Setter>
Tween To(Getter&& getter, Setter&& setter, const T& end, float duration) {
    return TweenManager::Current().To<T>(std::forward<Getter>(getter), std::forward<Setter>(setter), end, duration);
}

// The usual form for a shortcut on an object: found by Kill(target), ended
// silently when the owner expires.
//   Tween DOFade(Image& img, float to, float d) {
//       return engine::To<float>(&img, img.gameObject().lifetime(),
//                                [p = &img] { return p->color().a; },
//                                [p = &img](float a) { p->setAlpha(a); }, to, d);
//   }
template <class T, class Getter, class Setter>
Tween To(const void* target, const Lifetime& owner, Getter&& getter, Setter&& setter, const T& end, float duration) {
    return To<T>(std::forward<Getter>(getter), std::forward<Setter>(setter), end, duration)
        .SetTarget(target)
        .SetOwner(owner);
}

}  // namespace engine
