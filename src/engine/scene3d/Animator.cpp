/*
 * Plays keyframed clips on an object and the objects its tracks name, and sends the clips' timed
 * events. Play picks a clip by name, sets the time and the event cursor, resolves the track paths
 * to targets and writes the first pose. Update then moves the time on, writes poses and fires the
 * events it passes; a finished state goes on writing its last pose. Event handlers may call back
 * into the animator, so Update checks after each one that the same playback still runs.
 */
#include "engine/scene3d/Animator.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/WorldText.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// Steps of 1/60 s do not add up to whole seconds in floats; an event this close counts as reached.
constexpr float kTimeEpsilon = 1e-4f;

// Built on the first call, so a setter added during another file's static initialisation finds a
// live list.
std::vector<Animator::AlphaSetter>& alphaSetters() {
    static std::vector<Animator::AlphaSetter> setters;
    return setters;
}

}  // namespace

// Copies the settings and shares the clips, but playback starts blank: the bindings point at the
// other animator's objects. The callbacks are not carried over either.
Animator::Animator(const Animator& other)
    : Component(other), speed(other.speed), defaultState(other.defaultState), clips_(other.clips_) {}

void Animator::addAlphaSetter(AlphaSetter setter) { alphaSetters().push_back(std::move(setter)); }

bool Animator::setAlpha(GameObject& target, float alpha) {
    for (auto& s : alphaSetters())
        if (s(target, alpha)) return true;
    // A canvas group fades its whole subtree; otherwise every graphic, mesh and text on the object.
    if (auto* group = target.GetComponent<CanvasGroup>()) {
        group->setAlpha(alpha);
        return true;
    }
    bool any = false;
    for (auto* g : target.GetComponents<Graphic>()) {
        g->setAlpha(alpha);
        any = true;
    }
    for (auto* m : target.GetComponents<MeshRenderer>()) {
        m->setAlpha(alpha);
        any = true;
    }
    for (auto* t : target.GetComponents<WorldText>()) {
        t->color.a = alpha;
        any = true;
    }
    return any;
}

void Animator::addClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    for (auto& c : clips_) {
        if (c->name == clip->name) {
            // Repoint before the move below, which empties clip and may free the old clip that
            // current_ refers to.
            if (current_ == c.get()) current_ = clip.get();
            c = std::move(clip);
            return;
        }
    }
    clips_.push_back(std::move(clip));
}

const AnimationClip* Animator::clip(std::string_view state) const {
    for (auto& c : clips_)
        if (c->name == state) return c.get();
    return nullptr;
}

void Animator::Start() {
    if (!defaultState.empty() && !current_) Play(defaultState);
}

void Animator::OnEnable() {
    if (current_) apply();
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    const AnimationClip* c = clip(state);
    if (!c) {
        Log::warn("Animator on " + gameObject().path() + ": no state \"" + std::string(state) + "\"");
        return false;
    }
    current_ = c;
    state_ = std::string(state);
    time_ = std::clamp(normalizedTime, 0.0f, 1.0f) * c->length;
    // The cursor lands on the first event at or after the start time, so one exactly there is
    // still due. With events at 0, 0.5 and 1 and a start at 0.5 it becomes 1, and a later Update
    // fires the 0.5 event.
    auto it = std::lower_bound(c->events.begin(), c->events.end(), time_,
                               [](const AnimEvent& e, float t) { return e.time < t; });
    eventCursor_ = size_t(it - c->events.begin());
    playing_ = true;
    finished_ = false;
    ++generation_;
    bind();
    apply();
    return true;
}

void Animator::Stop() {
    playing_ = false;
    current_ = nullptr;
    state_.clear();
    bindings_.clear();
}

bool Animator::IsPlaying(std::string_view state) const {
    if (!playing_ || finished_ || !current_) return false;
    return state.empty() || state == state_;
}

float Animator::normalizedTime() const {
    if (!current_ || current_->length <= 0) return finished_ ? 1.0f : 0.0f;
    return time_ / current_->length;
}

void Animator::bind() {
    bindings_.clear();
    if (!current_) return;
    for (const auto& track : current_->tracks) {
        GameObject* target = track.path.empty() ? &gameObject() : gameObject().Find(track.path);
        // A missing target still gets an entry, since apply pairs bindings and tracks by index.
        bindings_.push_back({target, target ? target->weakHandle() : std::weak_ptr<void>()});
    }
}

void Animator::apply() {
    if (!current_) return;
    if (bindings_.size() != current_->tracks.size()) bind();
    for (size_t i = 0; i < current_->tracks.size(); ++i) {
        Binding& b = bindings_[i];
        // Skips targets that were not found or whose handle has expired, before the raw pointer is
        // used.
        if (!b.target || b.alive.expired()) continue;
        const AnimTrack& track = current_->tracks[i];
        glm::vec3 v = track.sample(time_);
        Transform& t = b.target->transform();
        switch (track.property) {
            case AnimProperty::Position: t.setLocalPosition(v); break;
            case AnimProperty::Rotation: t.setLocalEulerAngles(v); break;
            case AnimProperty::Scale: t.setLocalScale(v); break;
            case AnimProperty::Alpha: setAlpha(*b.target, v.x); break;
            case AnimProperty::Active: {
                bool on = v.x >= 0.5f;
                if (b.target->activeSelf() != on) b.target->SetActive(on);
                break;
            }
        }
    }
}

void Animator::fire(const AnimEvent& e) {
    if (onEvent) onEvent(e);
    bool handled = gameObject().SendMessage(e.function);
    if (!handled && !onEvent)
        Log::warn("animation event \"" + e.function + "\" of " + state_ + " has no method on " + gameObject().path());
}

void Animator::Update(float dt) {
    if (!current_) return;
    if (!playing_ || finished_) {
        apply();  // hold the last pose
        return;
    }
    const AnimationClip* c = current_;
    // Taken before any handler runs: one that plays, stops, swaps the clip or disables the
    // animator makes stillOurs false, even if it restarts the same state.
    const unsigned gen = generation_;
    const float len = c->length;
    time_ += dt * speed;
    auto stillOurs = [&] { return gen == generation_ && current_ == c && isActiveAndEnabled(); };
    // A looping clip of zero length also ends here, as subtracting its length would never use up
    // the time.
    if (!c->loop || len <= 0) {
        // Snaps to the exact end, so the finish test below holds even when the summed steps fall
        // just short.
        if (time_ >= len - kTimeEpsilon) time_ = len;
        apply();
        while (eventCursor_ < c->events.size() && c->events[eventCursor_].time <= time_ + kTimeEpsilon) {
            fire(c->events[eventCursor_++]);
            if (!stillOurs()) return;
        }
        if (time_ >= len) {
            // Set before the callback, so a Play made inside it clears the flag and the new state
            // runs.
            finished_ = true;
            if (onComplete) onComplete(state_);
        }
        return;
    }
    // Looping: finish each pass's events, then start the next from its beginning.
    for (int guard = 0; guard < 1000; ++guard) {
        // With length 1 and time 2.5, this fires the rest of the current pass, a whole pass at
        // 1.5, then the events up to 0.5; the pose is written once, at 0.5.
        float passEnd = std::min(time_ + kTimeEpsilon, len);
        while (eventCursor_ < c->events.size() && c->events[eventCursor_].time <= passEnd) {
            fire(c->events[eventCursor_++]);
            if (!stillOurs()) return;
        }
        if (time_ < len - kTimeEpsilon) break;
        // The end test passes times slightly under the length, so the difference can be a tiny
        // negative.
        time_ = std::max(0.0f, time_ - len);
        eventCursor_ = 0;
    }
    apply();
}

}  // namespace engine

namespace engine {

void Animator::readFields(const FieldReader& r) {
    r.get("speed", speed);
    r.get("defaultState", defaultState);
    const auto* clips = r.raw("clips");
    if (!clips) return;
    if (!clips->is_array()) {
        r.fail("clips", "must be a list of clips or clip names under Anim/");
        return;
    }
    // Stops at the first bad entry, keeping the clips added before it. A later clip of the same
    // name replaces the earlier one through addClip.
    for (size_t i = 0; i < clips->size(); ++i) {
        const auto& c = (*clips)[i];
        if (c.is_string()) {
            auto clip = AnimationClip::load(c.get<std::string>());
            if (!clip) {
                r.fail("clips", "clip \"" + c.get<std::string>() + "\" is missing or bad");
                return;
            }
            addClip(clip);
            continue;
        }
        std::string error;
        auto clip = AnimationClip::fromJson(c, error);
        std::string where = std::to_string(i);
        where.insert(0, 1, '[');
        where += "] ";
        if (!clip) {
            r.fail("clips", where + error);
            return;
        }
        if (clip->name.empty()) {
            r.fail("clips", where + "needs a \"name\" (the state it plays as)");
            return;
        }
        addClip(clip);
    }
}

ZORV_REGISTER_COMPONENT(Animator)

}  // namespace engine
