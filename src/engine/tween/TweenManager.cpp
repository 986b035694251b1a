/*
 * Stores tweens and sequences in chunked slots and advances them by frame time. update() steps the
 * top-level nodes; a sequence then sets the time of its children, which can be sequences too. User
 * callbacks may kill, restart or create nodes at almost any point, so moves carry a Guard for the
 * node that began them and check it after each call out. Killing only marks a slot, and freeing
 * waits in pendingFree_ so that references held further up the stack stay usable. Generations make
 * old handles fail once a slot is reused.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// Frame times add up in floats; a boundary this close counts as reached.
constexpr float kEps = 1e-5f;

// Not owned. The destructor clears it when the current manager goes away.
TweenManager* gCurrent = nullptr;

// A child's own time for a sequence time, snapped to its ends against float drift.
float childSpanTime(float t, float length) {
    // Returning the exact ends matters: setChildTime() compares times for equality to skip a child
    // that is already there.
    if (t < kEps) return 0.0f;
    if (t > length - kEps) return length;
    return t;
}

// Offset of a punch at progress t, in units of the punch vector: out to 1, then
// `swings` ever smaller swings alternating sides (the far side scaled by
// elasticity), then back to 0. Each segment eases in and out.
float punchCurve(float t, float swingsWanted, float elasticity) {
    // With 3 swings and elasticity 1 there are 5 segments and the keys are 0, 1, -0.75, 0.5,
    // -0.25, 0. A count below 1 is raised to 1.
    const int swings = std::max(1, static_cast<int>(std::lround(swingsWanted)));
    const int segments = swings + 2;
    auto key = [&](int j) -> float {
        if (j <= 0 || j >= segments) return 0.0f;
        if (j == 1) return 1.0f;
        const int m = j - 1;
        const float amp = 1.0f - static_cast<float>(m) / static_cast<float>(swings + 1);
        return (m & 1) ? -amp * elasticity : amp;
    };
    const float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(segments);
    // At t = 1 the product equals segments, so the index is held at the last segment and f becomes
    // 1, which lands on the final key, 0.
    const int s = std::min(static_cast<int>(x), segments - 1);
    const float f = x - static_cast<float>(s);
    const float smooth = (1.0f - std::cos(std::numbers::pi_v<float> * f)) * 0.5f;
    const float a = key(s);
    return a + (key(s + 1) - a) * smooth;
}

}  // namespace

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
    // Cleared before KillAll(), so user code that runs while nodes die gets the fallback from
    // Current() and not this manager.
    if (gCurrent == this) gCurrent = nullptr;
    KillAll();
}

TweenManager& TweenManager::Current() {
    static TweenManager fallback;
    return gCurrent ? *gCurrent : fallback;
}

void TweenManager::SetCurrent(TweenManager* manager) { gCurrent = manager; }

// ---------------------------------------------------------------- slots

uint32_t TweenManager::allocate() {
    uint32_t i;
    if (!freeList_.empty()) {
        i = freeList_.back();
        freeList_.pop_back();
    } else {
        // The three chunk lists grow together, so one index reaches the hot, cold and owner data
        // of a node. Growing moves only the chunk pointers, and existing Hot and Cold references
        // stay valid.
        if (size_ == hotChunks_.size() * kChunk) {
            hotChunks_.push_back(std::make_unique<Hot[]>(kChunk));
            coldChunks_.push_back(std::make_unique<Cold[]>(kChunk));
            ownerChunks_.push_back(std::make_unique<std::weak_ptr<void>[]>(kChunk));
        }
        i = size_++;
    }
    Hot& h = hot(i);
    h = Hot{};
    // A new node has no delay, so it counts as past it until setDelay() says otherwise.
    h.flags = kAlive | kAutoKill | kDelayDone;
    // A reused slot can lie ahead of the loop in update(). The mark tells it apart from nodes that
    // existed when the pass began, and update() lifts it at the end.
    if (updating_) {
        h.flags |= kFresh;
        fresh_.push_back(i);
    }
    ++active_;
    return i;
}

uint32_t TweenManager::newTweener(Mode mode, const glm::vec4& end, float duration) {
    const uint32_t i = allocate();
    Hot& h = hot(i);
    h.mode = mode;
    // Negative and NaN durations become 0; such a tween completes on its first step.
    h.duration = duration > 0 ? duration : 0;
    cold(i).end = end;
    return i;
}

Tween TweenManager::To(float* value, float end, float duration) {
    const uint32_t i = newTweener(Mode::Float, {end, 0, 0, 0}, duration);
    // The float is written through this pointer on each step and is not owned. It must outlive the
    // tween, or the tween needs an owner that expires with it.
    hot(i).ctx = value;
    return handle<Tween>(i);
}

Tween TweenManager::Wait(float duration) { return handle<Tween>(newTweener(Mode::None, {}, duration)); }

Sequence TweenManager::NewSequence() {
    const uint32_t i = allocate();
    hot(i).flags |= kSequence | kSeqFresh;
    cold(i).seq = std::make_unique<SeqData>();
    return handle<Sequence>(i);
}

bool TweenManager::valid(uint32_t i, uint32_t gen) const {
    // A killed node is invalid at once, even while its slot still waits to be freed.
    return i < size_ && cold(i).gen == gen && (hot(i).flags & (kAlive | kDead)) == kAlive;
}

// The epoch also changes on a restart, which leaves the generation alone. A move in progress thus
// notices that a callback restarted its node and stops before acting on old state.
bool TweenManager::guardOk(const Guard& g) const { return valid(g.index, g.gen) && cold(g.index).epoch == g.epoch; }

bool TweenManager::ownerGone(uint32_t i) const { return (hot(i).flags & kHasOwner) && owner(i).expired(); }

bool TweenManager::resolve(const TweenBase& h, uint32_t& i) const {
    if (h.m_ != this || !valid(h.index_, h.gen_)) return false;
    i = h.index_;
    return true;
}

void TweenManager::killNode(uint32_t i) {
    Hot& h = hot(i);
    // Makes a second kill harmless to the lists: the slot goes into pendingFree_ only once.
    if ((h.flags & (kAlive | kDead)) != kAlive) return;
    h.flags |= kDead;
    ++cold(i).epoch;
    if (h.flags & kSequence) {
        // Children live and die with their sequence. One that was killed earlier fails the
        // generation check and is passed over.
        for (const SeqItem& it : cold(i).seq->items)
            if (it.index != kNone && valid(it.index, it.gen)) killNode(it.index);
    }
    pendingFree_.push_back(i);
}

void TweenManager::freeNode(uint32_t i) {
    Hot& h = hot(i);
    if (!(h.flags & kAlive)) return;
    Cold& c = cold(i);
    // Both are copied out first, because resetting the slot wipes ctx and the destroy call comes
    // near the end.
    void* ctx = h.ctx;
    void (*destroy)(void*) = c.destroySetter;
    h = Hot{};
    // Outdated handles stop matching here. Zero is skipped on wrap-around because it is the
    // generation of a default handle.
    if (++c.gen == 0) c.gen = 1;
    c.destroySetter = nullptr;
    // User objects die last, once the slot is consistent: their destructors may call back in.
    auto getter = std::move(c.getter);
    // These locals are destroyed when the function returns, after the slot is back on the free
    // list.
    auto onUpdate = std::move(c.onUpdate);
    auto onStep = std::move(c.onStepComplete);
    auto onComplete = std::move(c.onComplete);
    auto seq = std::move(c.seq);
    auto ownerHandle = std::move(owner(i));
    c.getter = nullptr;
    c.onUpdate = c.onStepComplete = c.onComplete = nullptr;
    owner(i).reset();
    c.target = nullptr;
    c.parent = kNone;
    c.end = glm::vec4(0);
    // Only a node with a destroy function owns its ctx; the float pointer from To() is left alone.
    // The slot is not yet on the free list, so code run by the destructor cannot be given it.
    if (destroy) destroy(ctx);
    freeList_.push_back(i);
    --active_;
}

void TweenManager::flushFrees() {
    ++depth_;
    while (!pendingFree_.empty()) {
        std::vector<uint32_t> batch;
        // Destructors run by freeNode() can kill more nodes. Swapping keeps the batch unchanged
        // while it is walked, and the outer loop picks up whatever was added.
        batch.swap(pendingFree_);
        for (uint32_t i : batch) freeNode(i);
    }
    --depth_;
}

// ---------------------------------------------------------------- stepping

void TweenManager::update(float dt, float smoothDt) {
    if (!(dt > 0) || updating_) return;  // a callback stepping the manager again is ignored
    // A negative or NaN smoothed time falls back to the plain frame time; zero is kept and holds
    // the smoothed tweens still.
    if (!(smoothDt >= 0)) smoothDt = dt;
    Scope scope(*this);
    updating_ = true;
    // Slots added past this point by callbacks are left for the next update.
    const uint32_t n = size_;
    // Chunks never move, so a chunk pointer stays good while callbacks add more.
    for (uint32_t base = 0; base < n; base += kChunk) {
        Hot* const chunk = hotChunks_[base >> kChunkBits].get();
        const uint32_t count = std::min(kChunk, n - base);
        for (uint32_t j = 0; j < count; ++j) {
            Hot& h = chunk[j];
            const uint32_t flags = h.flags;
            if ((flags & kRunMask) != kAlive) continue;
            const uint32_t i = base + j;
            if ((flags & kHasOwner) && owner(i).expired()) {
                killNode(i);
                continue;
            }
            const float step = ((flags & kSmoothTime) ? smoothDt : dt) * h.timeScale;
            // Line
            if (!(step > 0)) continue;
            // The common case: a started tween in mid-loop with no per-frame callback.
            if ((flags & (kSequence | kHasOnUpdate | kStarted | kDelayDone)) == (kStarted | kDelayDone)) {
                const float p = h.position + step;
                // As p is not negative here, passing this test also means the duration is above
                // zero, so the division below is well defined.
                if (p + kEps < h.duration) {
                    h.position = p;
                    float t = p / h.duration;
                    if (h.loopType == LoopType::Yoyo && (h.loop & 1)) t = 1.0f - t;
                    float e = EvaluateEase(h.ease, t, h.easeA, h.easeB);
                    // Whole loops are added after easing: in loop 2 with an eased value of 0.25
                    // the result is start + change * 2.25.
                    if (h.loopType == LoopType::Incremental) e += static_cast<float>(h.loop);
                    if (h.mode == Mode::Float) {
                        *static_cast<float*>(h.ctx) = h.start.x + h.change.x * e;
                    } else if (h.mode == Mode::Linear) {
                        h.apply(h.ctx, h.start + h.change * e);  // inside this update's Scope
                    } else {
                        applyValue(i);
                    }
                    continue;
                }
            }
            // Everything else goes the slow way: delays, first steps, loop ends, sequences and
            // on-update callbacks.
            updateNode(i, step);
        }
    }
    updating_ = false;
    for (uint32_t f : fresh_) hot(f).flags &= ~kFresh;
    fresh_.clear();
}

void TweenManager::updateNode(uint32_t i, float step) {
    Hot& h = hot(i);
    Cold& c = cold(i);
    const Guard g{i, c.gen, c.epoch};
    if (!(h.flags & kDelayDone)) {
        h.delayElapsed += step;
        if (h.delayElapsed + kEps < h.delay) return;
        // Time beyond the delay is carried into the motion. With a delay of 0.5 and 0.48 already
        // waited, a step of 0.04 leaves 0.02 to play.
        step = std::max(0.0f, h.delayElapsed - h.delay);
        h.delayElapsed = h.delay;
        h.flags |= kDelayDone;
    }
    if (!(h.flags & kStarted)) {
        if (h.flags & kSequence) {
            layout(i);
        } else {
            startTweener(i);
            // The getter is user code and may have killed or restarted this node.
            if (!guardOk(g)) return;
        }
    }
    // A false result covers a restart from a callback, even from on-complete, so the restarted
    // node is not killed below.
    if (!moveNode(i, step, false, g)) return;
    finishTopLevel(i);
}

void TweenManager::finishTopLevel(uint32_t i) {
    const Hot& h = hot(i);
    // Nested nodes do not come through here; they stay until their sequence is killed, since it
    // may loop or run backwards over them.
    if ((h.flags & (kAlive | kDead | kComplete | kAutoKill)) == (kAlive | kComplete | kAutoKill)) killNode(i);
}

void TweenManager::startTweener(uint32_t i) {
    Hot& h = hot(i);
    // The start value is read once, on the first step after the delay, so changes made to the
    // value while waiting are respected. A restart reuses it.
    h.flags |= kStarted;
    // From() has already stored both start and change, and reading the value again would undo it.
    if ((h.flags & kFromSet) || h.mode == Mode::None) return;
    Cold& c = cold(i);
    glm::vec4 cur(0);
    if (h.mode == Mode::Float) {
        cur.x = *static_cast<float*>(h.ctx);
    } else if (c.getter) {
        Scope s(*this);
        cur = c.getter();
    }
    if (h.mode == Mode::Punch) {
        h.start = cur;
        // For a punch the end value is the offset vector itself, so it is not turned into a
        // difference.
        h.change = c.end;
        return;
    }
    glm::vec4 end = c.end;
    if (h.mode == Mode::Slerp) {
        if (h.flags & kRelative) end = TweenValue<glm::quat>::pack(TweenValue<glm::quat>::unpack(cur) *
                                                                    TweenValue<glm::quat>::unpack(end));
        h.start = cur;
        // For a slerp, change holds the end rotation and not a difference, as applyValue()
        // interpolates between the two.
        h.change = end;
        return;
    }
    if (h.flags & kRelative) end += cur;
    h.start = cur;
    h.change = end - cur;
}

void TweenManager::applyValue(uint32_t i) {
    Hot& h = hot(i);
    if (h.mode == Mode::None) return;
    // A zero duration counts as fully played, which gives the end value.
    float t = h.duration > 0 ? std::clamp(h.position / h.duration, 0.0f, 1.0f) : 1.0f;
    // Odd loops run mirrored, so a yoyo tween with 2 loops ends in loop 1 at t = 0, back on its
    // start value.
    if (h.loopType == LoopType::Yoyo && (h.loop & 1)) t = 1.0f - t;
    const float e = EvaluateEase(h.ease, t, h.easeA, h.easeB);
    glm::vec4 v;
    switch (h.mode) {
    case Mode::Slerp: {
        const glm::quat q = glm::slerp(TweenValue<glm::quat>::unpack(h.start), TweenValue<glm::quat>::unpack(h.change), e);
        v = TweenValue<glm::quat>::pack(glm::normalize(q));
        break;
    }
    // For a punch, easeA is the swing count and easeB the elasticity.
    case Mode::Punch: v = h.start + h.change * punchCurve(e, h.easeA, h.easeB); break;
    default:
        v = h.start + h.change * e;
        if (h.loopType == LoopType::Incremental) v += h.change * static_cast<float>(h.loop);
        break;
    }
    if (h.mode == Mode::Float) {
        *static_cast<float*>(h.ctx) = v.x;
    } else {
        // The setter is user code and may kill this node; the Scope keeps the slot from being
        // freed before the call returns.
        Scope s(*this);
        h.apply(h.ctx, v);
    }
}

bool TweenManager::fire(const Callback& fn, const Guard& g) {
    if (!fn) return guardOk(g);
    const Callback keep = fn;  // survives the callback replacing itself
    {
        Scope s(*this);
        (*keep)();
    }
    return guardOk(g);
}

bool TweenManager::fireItem(const std::function<void()>& fn, const Guard& g) {
    if (fn) {
        Scope s(*this);
        fn();
    }
    return guardOk(g);
}

bool TweenManager::moveNode(uint32_t i, float delta, bool silent, const Guard& g) {
    // False means the guard has failed and all callers must unwind. True only means the guard
    // still holds: this node may have been killed, so callers check valid() as well. With silent
    // set, values are still written but no callbacks fire.
    return (hot(i).flags & kSequence) ? moveSequence(i, delta, silent, g) : moveTweener(i, delta, silent, g);
}

// After a move: on-update, one on-step-complete per finished loop, then the last
// step and on-complete. Stops as soon as a callback kills the node or the guard.
bool TweenManager::fireMoveCallbacks(uint32_t i, uint32_t gen, int64_t steps, bool completing, const Guard& g) {
    const Hot& h = hot(i);
    const Cold& c = cold(i);
    if ((h.flags & kHasOnUpdate) && !fire(c.onUpdate, g)) return false;
    // The steps leave out the final loop. Three loops finished in one move give steps = 2 here,
    // and the completing branch adds the third call.
    for (int64_t k = 0; k < steps && valid(i, gen); ++k)
        if (!fire(c.onStepComplete, g)) return false;
    if (completing && valid(i, gen)) {
        if (!fire(c.onStepComplete, g)) return false;
        if (valid(i, gen) && !fire(c.onComplete, g)) return false;
    }
    return true;
}

bool TweenManager::moveTweener(uint32_t i, float delta, bool silent, const Guard& g) {
    Hot& h = hot(i);
    Cold& c = cold(i);
    const uint32_t gen = c.gen;
    if (ownerGone(i)) {
        killNode(i);
        return guardOk(g);
    }
    const float d = h.duration;
    int64_t steps = 0;
    bool completing = false;
    if (delta >= 0) {
        if (h.flags & kComplete) return true;
        if (d <= 0) {
            h.position = 0;
            completing = true;
        } else {
            float p = h.position + delta;
            // With d = 1 and p = 10.5 this skips 9 loops and leaves 1.5 for the loop below. With 3
            // loops in total the skip is held to 2, so the final loop is still reached and
            // completes normally.
            if (p > 4.0f * d) {  // a long stall: skip whole loops at once
                int64_t skip = static_cast<int64_t>(p / d) - 1;
                if (h.loops >= 0) skip = std::min<int64_t>(skip, std::max(0, h.loops - 1 - h.loop));
                h.loop += static_cast<int32_t>(skip);
                p -= static_cast<float>(skip) * d;
                steps += skip;
            }
            while (p + kEps >= d) {
                if (h.loops >= 0 && h.loop + 1 >= h.loops) {
                    // The last loop stays as the current one with position at its end; loop is not
                    // raised.
                    p = d;
                    completing = true;
                    break;
                }
                p = std::max(0.0f, p - d);
                ++h.loop;
                ++steps;
            }
            h.position = p;
        }
        // Set before any callback runs, so IsComplete() is already true inside them.
        if (completing) h.flags |= kComplete;
    } else {
        // Moving back reopens a completed tween. No step or complete callbacks fire in this
        // direction, only on-update.
        h.flags &= ~kComplete;
        float p = h.position + delta;
        // With d = 1, loop 2 and position 0.25, a delta of -0.5 gives -0.25, which becomes 0.75 in
        // loop 1. In loop 0 the position stops at 0.
        while (p < 0 && h.loop > 0 && d > 0) {
            p += d;
            --h.loop;
        }
        h.position = std::max(0.0f, p);
    }
    applyValue(i);
    if (!guardOk(g)) return false;
    if (!valid(i, gen)) return true;
    if (silent) return true;
    return fireMoveCallbacks(i, gen, steps, completing, g);
}

bool TweenManager::moveSequence(uint32_t i, float delta, bool silent, const Guard& g) {
    Hot& h = hot(i);
    Cold& c = cold(i);
    const uint32_t gen = c.gen;
    if (!(h.flags & kStarted)) {
        layout(i);
        h.flags |= kStarted;
    }
    if (ownerGone(i)) {
        killNode(i);
        return guardOk(g);
    }
    const float d = h.duration;
    // Turns a position within the loop into timeline time. In an odd yoyo loop with d = 3,
    // position 1 means time 2, so the spans run backwards.
    auto local = [&](float p) { return (h.loopType == LoopType::Yoyo && (h.loop & 1)) ? d - p : p; };
    int64_t steps = 0;
    bool completing = false;
    if (delta >= 0) {
        if (h.flags & kComplete) return true;
        if (d <= 0) {
            completing = true;
            h.flags |= kComplete;
            if (!sequenceSpan(i, 0, 0, silent, g)) return false;
            if (!valid(i, gen)) return true;
        } else {
            float remaining = delta;
            // Loops are played one by one so that the items passed on the way are visited. With d
            // = 2, position 1.5 and a delta of 1, the first round covers 1.5 to 2 and the next
            // starts with 0.5 left.
            for (;;) {
                const float p = h.position + remaining;
                const float a = local(h.position);
                if (p + kEps < d) {
                    h.position = p;
                    if (!sequenceSpan(i, a, local(p), silent, g)) return false;
                    if (!valid(i, gen)) return true;
                    break;
                }
                h.position = d;
                if (!sequenceSpan(i, a, local(d), silent, g)) return false;
                if (!valid(i, gen)) return true;
                remaining = std::max(0.0f, p - d);
                if (h.loops >= 0 && h.loop + 1 >= h.loops) {
                    completing = true;
                    h.flags |= kComplete;
                    break;
                }
                ++h.loop;
                ++steps;
                h.position = 0;
                // A yoyo loop begins where the last one ended, so its children are already in
                // place. The other types need them back at their starts.
                if (h.loopType != LoopType::Yoyo) {
                    if (!rewindChildren(i, g)) return false;
                    if (!valid(i, gen)) return true;
                }
                if (steps > 10000) remaining = 0;  // a huge stall on a tiny loop: drop the rest
            }
        }
    } else if (d > 0) {
        h.flags &= ~kComplete;
        float remaining = delta;
        for (;;) {
            const float p = h.position + remaining;
            const float a = local(h.position);
            // In the first loop there is nothing earlier to enter, so the position is held at 0
            // and the move ends.
            if (p - kEps > 0 || h.loop == 0) {
                h.position = std::max(0.0f, p);
                if (!sequenceSpan(i, a, local(h.position), silent, g)) return false;
                break;
            }
            h.position = 0;
            if (!sequenceSpan(i, a, local(0), silent, g)) return false;
            if (!valid(i, gen)) return true;
            remaining = p;
            --h.loop;
            h.position = d;
            if (h.loopType != LoopType::Yoyo) {
                h.flags |= kSeqFresh;
                // Going back into an earlier loop needs the children at their ends. This plays the
                // whole timeline forward silently, and the next round then moves back from d.
                if (!sequenceSpan(i, 0, d, true, g)) return false;
                if (!valid(i, gen)) return true;
            }
        }
        if (!valid(i, gen)) return true;
    }
    if (silent) return true;
    return fireMoveCallbacks(i, gen, steps, completing, g);
}

bool TweenManager::sequenceSpan(uint32_t i, float a, float b, bool silent, const Guard& g) {
    Hot& h = hot(i);
    const uint32_t gen = cold(i).gen;
    // The item list is fixed once the sequence started and is freed only after
    // every callback has returned, so walking it by index stays valid.
    const std::vector<SeqItem>& items = cold(i).seq->items;
    // Forward spans take callbacks in (a, b] and backward spans in [b, a). A callback on the
    // turning point of a yoyo therefore fires once and not again when the direction changes.
    if (b >= a) {
        const bool fresh = h.flags & kSeqFresh;
        h.flags &= ~kSeqFresh;
        for (std::size_t k = 0; k < items.size(); ++k) {
            const SeqItem& it = items[k];
            if (ownerGone(i)) {  // a callback may have destroyed it
                killNode(i);
                return guardOk(g);
            }
            if (it.index == kNone) {
                if (silent || !it.callback) continue;
                // A callback at time 0 fails the test start > a on the first span, so the fresh
                // flag lets it through.
                const bool hit = it.start <= b + kEps && (it.start > a + kEps || fresh);
                if (hit) {
                    if (!fireItem(it.callback, g)) return false;
                    if (!valid(i, gen)) return true;
                }
                continue;
            }
            // A child not yet reached is left untouched, so it reads its start value only when its
            // turn comes.
            if (!valid(it.index, it.gen) || b + kEps < it.start) continue;
            if (!setChildTime(it.index, childSpanTime(b - it.start, it.length), silent, g)) return false;
            if (!valid(i, gen)) return true;
        }
    } else {
        // Backwards, later items go first, so where two children drive the same value the earlier
        // one writes last.
        for (std::size_t k = items.size(); k-- > 0;) {
            const SeqItem& it = items[k];
            if (ownerGone(i)) {
                killNode(i);
                return guardOk(g);
            }
            if (it.index == kNone) {
                if (silent || !it.callback) continue;
                if (it.start + kEps < a && it.start + kEps >= b) {
                    if (!fireItem(it.callback, g)) return false;
                    if (!valid(i, gen)) return true;
                }
                continue;
            }
            // A child that never started has no start value to go back to.
            if (!valid(it.index, it.gen) || !(hot(it.index).flags & kStarted)) continue;
            if (!setChildTime(it.index, childSpanTime(b - it.start, it.length), silent, g)) return false;
            if (!valid(i, gen)) return true;
        }
    }
    return true;
}

bool TweenManager::rewindChildren(uint32_t i, const Guard& g) {
    const uint32_t gen = cold(i).gen;
    const std::vector<SeqItem>& items = cold(i).seq->items;
    // Reverse order again: with one child moving a value 0 to 1 and a later one 1 to 5, the value
    // ends at 0.
    for (std::size_t k = items.size(); k-- > 0;) {
        const SeqItem& it = items[k];
        if (ownerGone(i)) {
            killNode(i);
            return guardOk(g);
        }
        if (it.index == kNone || !valid(it.index, it.gen) || !(hot(it.index).flags & kStarted)) continue;
        if (!setChildTime(it.index, 0, true, g)) return false;
        if (!valid(i, gen)) return true;
    }
    // Lets callbacks at time 0 fire again in the next loop.
    hot(i).flags |= kSeqFresh;
    return true;
}

float TweenManager::ownTime(uint32_t i) const {
    const Hot& h = hot(i);
    if (h.flags & kComplete) return h.duration * static_cast<float>(std::max(1, h.loops));
    return static_cast<float>(h.loop) * h.duration + h.position;
}

float TweenManager::childTime(uint32_t i) const {
    const Hot& h = hot(i);
    // Before the delay is over, only the part already waited counts.
    return ((h.flags & kDelayDone) ? h.delay : h.delayElapsed) + ownTime(i);
}

float TweenManager::nodeLength(uint32_t i) const {
    const Hot& h = hot(i);
    // The child's time scale is not part of this, so a child takes its unscaled length in the
    // timeline.
    return h.delay + h.duration * static_cast<float>(std::max(1, h.loops));
}

bool TweenManager::setChildTime(uint32_t i, float time, bool silent, const Guard& g) {
    Hot& h = hot(i);
    const uint32_t gen = cold(i).gen;
    if (ownerGone(i)) {
        killNode(i);
        return guardOk(g);
    }
    // A finished child lands here on later spans, as its time is already exactly its length; it is
    // not applied again and fires nothing.
    if ((h.flags & kStarted) && time == childTime(i)) return true;
    if (time < h.delay) {
        if (h.flags & kStarted) {
            h.flags |= kDelayDone;  // so that ownTime is measured past the delay
            // Going back into the delay first returns the child to its start value, then leaves it
            // waiting.
            if (!moveNode(i, -ownTime(i), silent, g)) return false;
            if (!valid(i, gen)) return true;
        }
        h.delayElapsed = time;
        if (h.delay > 0) h.flags &= ~kDelayDone;
        return true;
    }
    h.delayElapsed = h.delay;
    h.flags |= kDelayDone;
    if (!(h.flags & kStarted)) {
        if (h.flags & kSequence) {
            layout(i);
            // Marked here because the total below needs the duration that layout() has just fixed.
            h.flags |= kStarted;
        } else {
            startTweener(i);
            if (!guardOk(g)) return false;
            if (!valid(i, gen)) return true;
        }
    }
    const float own = time - h.delay;
    const float total = h.duration * static_cast<float>(std::max(1, h.loops));
    // With delay 1, duration 2 and 2 loops, time 4 means own time 3; a child at 1.5 moves by 1.5.
    // At the end, the extra kEps keeps rounding from leaving it just short, and lets a zero-length
    // child complete.
    const float delta = own >= total ? total - ownTime(i) + kEps : own - ownTime(i);
    return moveNode(i, delta, silent, g);
}

void TweenManager::layout(uint32_t i) {
    Hot& h = hot(i);
    // After the start the item times are fixed. Before it, layout can run again and again, since
    // each pass computes the timeline from zero.
    if (!(h.flags & kSequence) || (h.flags & kStarted)) return;
    std::vector<SeqItem>& items = cold(i).seq->items;
    float duration = 0;
    float last = 0;
    for (std::size_t k = 0; k < items.size(); ++k) {
        SeqItem& it = items[k];
        // Nested sequences are placed first to get their length. A killed child keeps the last
        // length recorded, so its gap remains in the timeline.
        if (it.index != kNone && valid(it.index, it.gen)) {
            layout(it.index);
            it.length = nodeLength(it.index);
        }
        switch (it.op) {
        case SeqOp::Append:
            // Appending 2 s, joining 1 s and appending 1 s gives starts 0, 0 and 2 and a duration
            // of 3.
            it.start = duration;
            last = it.start;
            duration = it.start + it.length;
            break;
        case SeqOp::Join:
            it.start = last;
            duration = std::max(duration, it.start + it.length);
            break;
        case SeqOp::Insert:
            it.start = it.param;
            last = it.start;
            duration = std::max(duration, it.start + it.length);
            break;
        case SeqOp::AppendInterval: duration += it.param; break;
        case SeqOp::PrependInterval:
            // Only items added before this one need the shift; later ones are placed using the
            // already moved duration and last.
            for (std::size_t j = 0; j < k; ++j) items[j].start += it.param;
            duration += it.param;
            last += it.param;
            break;
        // last is left alone, so a Join after a callback still lines up with the tween before it.
        case SeqOp::AppendCallback: it.start = duration; break;
        case SeqOp::InsertCallback:
            it.start = it.param;
            duration = std::max(duration, it.param);
            break;
        }
    }
    h.duration = duration;
}

// ---------------------------------------------------------------- controls

void TweenManager::restartNode(uint32_t i, bool includeDelay) {
    Scope s(*this);
    Hot& h = hot(i);
    // A nested node gets its time from its sequence, so it cannot be restarted by itself.
    if (h.flags & kNested) return;
    if (ownerGone(i)) {
        killNode(i);
        return;
    }
    Cold& c = cold(i);
    // Makes guards taken before this fail, so a move that called this from a callback stops
    // instead of finishing on the reset state.
    ++c.epoch;
    const Guard g{i, c.gen, c.epoch};
    h.flags &= ~(kComplete | kPaused);
    if (includeDelay && h.delay > 0) {
        h.delayElapsed = 0;
        h.flags &= ~kDelayDone;
    }
    if (h.flags & kSequence) {
        if (h.flags & kStarted) {
            h.loop = 0;
            h.position = 0;
            rewindChildren(i, g);
        }
        // Checked by generation because rewinding runs setters, which may kill the sequence.
        if (valid(i, g.gen)) hot(i).flags |= kSeqFresh;
        return;
    }
    h.loop = 0;
    h.position = 0;
    // An unstarted tween has not read its start value yet, so there is nothing to apply.
    if ((h.flags & kStarted) && !ownerGone(i)) applyValue(i);
}

void TweenManager::completeNode(uint32_t i) {
    Scope s(*this);
    Hot& h = hot(i);
    // An infinite tween has no end to move to, and a nested one is completed only by its sequence.
    if ((h.flags & kNested) || h.loops < 0 || (h.flags & kComplete)) return;
    Cold& c = cold(i);
    const Guard g{i, c.gen, c.epoch};
    if (ownerGone(i)) {
        killNode(i);
        return;
    }
    // The rest of the delay is skipped, not played.
    h.delayElapsed = h.delay;
    h.flags |= kDelayDone;
    if (!(h.flags & kStarted)) {
        if (h.flags & kSequence) {
            layout(i);
        } else {
            startTweener(i);
            if (!guardOk(g)) return;
        }
    }
    const float total = h.duration * static_cast<float>(std::max(1, h.loops));
    // Moves over everything still left in one step, so the callbacks of the remaining loops fire
    // too. The kEps makes sure rounding does not stop it short of the end.
    if (!moveNode(i, total - ownTime(i) + kEps, false, g)) return;
    finishTopLevel(i);
}

void TweenManager::fromNode(uint32_t i, const glm::vec4& value, bool useGiven, bool relative) {
    Scope s(*this);
    Hot& h = hot(i);
    // Only a tween that has not started can be reversed; the stored ends are already in use
    // afterwards.
    if ((h.flags & (kSequence | kStarted)) || h.mode == Mode::None || h.mode == Mode::Punch) return;
    Cold& c = cold(i);
    const uint32_t gen = c.gen;
    glm::vec4 cur(0);
    if (h.mode == Mode::Float) {
        cur.x = *static_cast<float*>(h.ctx);
    } else if (c.getter) {
        cur = c.getter();
        // The getter may have killed the tween.
        if (!valid(i, gen)) return;
    }
    glm::vec4 from = useGiven ? value : c.end;
    if (!useGiven && relative) {
        from = h.mode == Mode::Slerp ? TweenValue<glm::quat>::pack(TweenValue<glm::quat>::unpack(cur) *
                                                                  TweenValue<glm::quat>::unpack(c.end))
                                     : cur + c.end;
    }
    h.start = from;
    // The tween runs towards the value as it is now. With a current value of 5 and a relative end
    // of 2, it starts from 7 and change is -2.
    h.change = h.mode == Mode::Slerp ? cur : cur - from;
    h.flags |= kFromSet;
    h.position = 0;
    h.loop = 0;
    // Written at once, even when a delay is still to come.
    if (!ownerGone(i)) applyValue(i);
}

void TweenManager::append(uint32_t seq, const TweenBase& child, int where, float time) {
    uint32_t ci;
    if (!resolve(child, ci)) return;
    Hot& sh = hot(seq);
    if (sh.flags & kStarted) {
        Log::warn("tween: a sequence cannot change once it has started");
        return;
    }
    // Walks from the sequence up through its parents. If A holds B, then appending A to B meets A
    // on the way up and is refused, which keeps killNode() and layout() from recursing forever.
    for (uint32_t p = seq; p != kNone; p = cold(p).parent) {
        if (p == ci) {
            Log::warn("tween: a sequence cannot contain itself");
            return;
        }
    }
    Hot& ch = hot(ci);
    if (ch.flags & kNested) {
        Log::warn("tween: that tween already belongs to a sequence");
        return;
    }
    if (ch.loops < 0) {
        Log::warn("tween: infinite loops inside a sequence play once");
        ch.loops = 1;
    }
    ch.flags |= kNested;
    // The sequence alone decides when a child moves, so an earlier pause or completion must not
    // linger.
    ch.flags &= ~(kPaused | kComplete);
    cold(ci).parent = seq;
    SeqItem it;
    it.op = where == 0 ? SeqOp::Append : (where == 1 ? SeqOp::Join : SeqOp::Insert);
    it.index = ci;
    // Lets the sequence notice later that the child was killed, even when its slot has been
    // reused.
    it.gen = cold(ci).gen;
    it.param = std::max(0.0f, time);
    // Provisional, as options may still change; layout() measures again while the child is alive.
    it.length = nodeLength(ci);
    cold(seq).seq->items.push_back(std::move(it));
}

void TweenManager::appendCallback(uint32_t seq, float time, bool atEnd, std::function<void()> fn) {
    if (hot(seq).flags & kStarted) {
        Log::warn("tween: a sequence cannot change once it has started");
        return;
    }
    SeqItem it;
    it.op = atEnd ? SeqOp::AppendCallback : SeqOp::InsertCallback;
    // A negative time is moved to the start of the timeline.
    it.param = std::max(0.0f, time);
    it.callback = std::move(fn);
    cold(seq).seq->items.push_back(std::move(it));
}

void TweenManager::appendInterval(uint32_t seq, float seconds, bool prepend) {
    if (hot(seq).flags & kStarted) {
        Log::warn("tween: a sequence cannot change once it has started");
        return;
    }
    // An interval has neither child nor callback. It only moves the clock in layout(), and
    // sequenceSpan() passes over it.
    SeqItem it;
    it.op = prepend ? SeqOp::PrependInterval : SeqOp::AppendInterval;
    it.param = std::max(0.0f, seconds);
    cold(seq).seq->items.push_back(std::move(it));
}

// ---------------------------------------------------------------- by target

int TweenManager::Kill(const void* target, bool complete) {
    // Nodes without a target hold null, so a null argument must not match them.
    if (!target) return 0;
    Scope s(*this);
    int n = 0;
    // size_ is read again each round, so a node that a completion callback adds at the end for
    // this target is killed too.
    for (uint32_t i = 0; i < size_; ++i) {
        if ((hot(i).flags & (kAlive | kDead)) != kAlive || cold(i).target != target) continue;
        const uint32_t gen = cold(i).gen;
        if (complete) completeNode(i);
        // Nested tweens ignore completeNode() and are simply killed here. A node that auto-kill
        // already removed is not killed twice, but still counts.
        if (valid(i, gen)) killNode(i);
        ++n;
    }
    return n;
}

int TweenManager::Pause(const void* target) { return setPaused(target, true); }

int TweenManager::Play(const void* target) { return setPaused(target, false); }

// Nested tweens follow their sequence, so only top-level ones are flagged.
int TweenManager::setPaused(const void* target, bool paused) {
    if (!target) return 0;
    int n = 0;
    for (uint32_t i = 0; i < size_; ++i) {
        Hot& h = hot(i);
        if ((h.flags & (kAlive | kDead | kNested)) != kAlive || cold(i).target != target) continue;
        if (paused)
            h.flags |= kPaused;
        else
            h.flags &= ~kPaused;
        ++n;
    }
    return n;
}

bool TweenManager::IsTweening(const void* target) const {
    if (!target) return false;
    for (uint32_t i = 0; i < size_; ++i) {
        const Hot& h = hot(i);
        // Paused and delayed tweens count, and so do nested ones; a completed tween that is kept
        // for restart does not.
        if ((h.flags & (kAlive | kDead | kComplete)) == kAlive && cold(i).target == target) return true;
    }
    return false;
}

void TweenManager::KillAll() {
    Scope s(*this);
    // killNode() ignores free and dead slots, so children already killed through their sequence do
    // no harm here.
    for (uint32_t i = 0; i < size_; ++i) killNode(i);
}

int TweenManager::ActiveCount() const {
    // Counted from the flags because active_ still includes killed nodes until freeNode() has run.
    int n = 0;
    for (uint32_t i = 0; i < size_; ++i)
        if ((hot(i).flags & (kAlive | kDead)) == kAlive) ++n;
    return n;
}

}  // namespace engine
