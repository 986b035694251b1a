/*
 * Advances the game frame by frame over lists that callbacks may change while they are being
 * walked. The frame loops go by index up to a size read beforehand, removals only leave null
 * slots, and compact() closes those holes once the loops are done. Destroyed objects and
 * components wait in two queues until flushDestroyed() empties them, so raw pointers to them stay
 * usable until then. GameObject feeds the running list and the Start queue as it enables and
 * disables components.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
// A Start that keeps creating objects whose Start creates more would never end the phase.
constexpr int kMaxStartRounds = 64;
}  // namespace

Engine::Engine() {
    if (g_current) {
        Log::error("Engine: only one engine may exist at a time");
        std::abort();
    }
    g_current = this;
    Time::reset();
    scenes_ = std::make_unique<SceneManager>();
    // Tweens move on scaled time, after the components' updates and the scheduler.
    addSystem(Phase::Update, [](float dt) { TweenManager::Current().update(dt, Time::smoothDeltaTime()); });
}

Engine::~Engine() {
    TweenManager::Current().KillAll();  // none outlives the objects it moves
    scenes_->unloadAll();
    flushDestroyed();
    scenes_->finishUnloads();
    scheduler_.clear();
    systems_.clear();
    scenes_.reset();
    // Cleared last, because objects torn down above still look up Engine::current() to unregister
    // their components.
    g_current = nullptr;
}

Engine* Engine::current() { return g_current; }

int Engine::addSystem(Phase phase, System fn) {
    int id = nextSystemId_++;
    systems_.push_back({id, phase, std::make_shared<System>(std::move(fn))});
    return id;
}

// Only empties the entry. Erasing it here would shift the indices a runSystems() loop may be
// using, so tick() erases empty entries at the end of the frame.
void Engine::removeSystem(int id) {
    for (auto& s : systems_)
        if (s.id == id) s.fn.reset();
}

void Engine::runSystems(Phase phase, float dt) {
    // The size is fixed up front, so a system added by a running one waits for the next run of its
    // phase. Access is by index because that push_back may reallocate systems_.
    size_t n = systems_.size();
    for (size_t i = 0; i < n; ++i) {
        if (systems_[i].phase != phase) continue;
        std::shared_ptr<System> fn = systems_[i].fn;  // keeps it alive if it removes itself
        if (fn) (*fn)(dt);
    }
}

void Engine::registerRunning(Component* c) {
    // The component remembers its slot, so unregisterRunning() can clear it without a search.
    c->runIndex_ = static_cast<int>(running_.size());
    running_.push_back(c);
}

void Engine::unregisterRunning(Component* c) {
    int i = c->runIndex_;
    // The slot must still hold this very component; a stale index would otherwise wipe out another
    // one.
    if (i >= 0 && static_cast<size_t>(i) < running_.size() && running_[static_cast<size_t>(i)] == c)
        running_[static_cast<size_t>(i)] = nullptr;
    c->runIndex_ = -1;
}

void Engine::queueStart(Component* c) {
    c->startIndex_ = static_cast<int>(startQueue_.size());
    startQueue_.push_back(c);
}

void Engine::dequeueStart(Component* c) {
    int i = c->startIndex_;
    if (i >= 0 && static_cast<size_t>(i) < startQueue_.size() && startQueue_[static_cast<size_t>(i)] == c)
        startQueue_[static_cast<size_t>(i)] = nullptr;
    c->startIndex_ = -1;
}

void Engine::runStarts() {
    for (int round = 0; round < kMaxStartRounds && !startQueue_.empty(); ++round) {
        // Start may queue more components, so the current batch is moved out and newcomers form
        // the next round. After 64 rounds, whatever is still queued waits for the next tick.
        std::vector<Component*> batch = std::move(startQueue_);
        startQueue_.clear();
        for (Component* c : batch) {
            if (!c) continue;
            // Cleared even if the component is no longer running, so that enabling it later can
            // queue its Start again.
            c->startQueued_ = false;
            c->startIndex_ = -1;
            if (c->running_ && !c->started_) {
                c->started_ = true;
                c->Start();
            }
        }
    }
}

void Engine::deferDestroy(std::unique_ptr<GameObject> obj) { destroyedObjects_.push_back(std::move(obj)); }

void Engine::deferDestroy(std::unique_ptr<Component> c) { destroyedComponents_.push_back(std::move(c)); }

void Engine::flushDestroyed() {
    while (!destroyedObjects_.empty() || !destroyedComponents_.empty()) {
        auto objects = std::move(destroyedObjects_);
        destroyedObjects_.clear();
        for (auto& o : objects) o->deliverDestroy();
        // Components are drained before the objects are freed, so an OnDestroy here can still
        // reach its GameObject. The outer loop picks up objects destroyed by these callbacks.
        while (!destroyedComponents_.empty()) {
            auto comps = std::move(destroyedComponents_);
            destroyedComponents_.clear();
            for (auto& c : comps) {
                if (c->awoken_ && !c->destroyDelivered_) {
                    c->destroyDelivered_ = true;
                    c->OnDestroy();
                }
            }
            comps.clear();
        }
        objects.clear();
    }
    // Outside a frame nothing is walking the lists, so drop the holes now.
    if (!inFrame_) compact();
}

void Engine::tick(float unscaledDt) {
    if (inFrame_) {
        Log::error("Engine::tick called from inside a frame; ignored");
        return;
    }
    inFrame_ = true;
    Time::advance(unscaledDt);
    const float dt = Time::deltaTime();

    runStarts();
    runSystems(Phase::PreUpdate, dt);

    // Components registered by an Update land beyond n and are not updated in this pass; those
    // whose Start has not run are held back by started_.
    size_t n = running_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = running_[i];
        if (c && c->running_ && c->started_) c->Update(dt);
    }

    scheduler_.update(dt, Time::unscaledDeltaTime());
    runSystems(Phase::Update, dt);

    n = running_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = running_[i];
        if (c && c->running_ && c->started_) c->LateUpdate(dt);
    }
    runSystems(Phase::LateUpdate, dt);
    runSystems(Phase::EndOfFrame, dt);

    flushDestroyed();
    scenes_->finishUnloads();

    inFrame_ = false;
    compact();
    systems_.erase(std::remove_if(systems_.begin(), systems_.end(), [](const SystemEntry& s) { return !s.fn; }),
                   systems_.end());
}

void Engine::compact() {
    // Slides live entries down in order and renumbers them: [A, null, B] becomes [A, B], and B's
    // index goes from 2 to 1.
    size_t w = 0;
    for (size_t r = 0; r < running_.size(); ++r) {
        if (Component* c = running_[r]) {
            c->runIndex_ = static_cast<int>(w);
            running_[w++] = c;
        }
    }
    running_.resize(w);
    w = 0;
    for (size_t r = 0; r < startQueue_.size(); ++r) {
        if (Component* c = startQueue_[r]) {
            c->startIndex_ = static_cast<int>(w);
            startQueue_[w++] = c;
        }
    }
    startQueue_.resize(w);
}

}  // namespace engine
