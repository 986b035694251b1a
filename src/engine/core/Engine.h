#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/time/Scheduler.h"

namespace engine {

class Component;
class GameObject;

// Drives one frame: Time, component lifecycles, the Scheduler, plugged-in
// systems (tweens, UI events, ...) and end-of-frame destroys.
// One Engine exists at a time; Engine::current() reaches it.
//
// tick(dt) order:
//   Time advances -> Start for components not yet started -> PreUpdate systems
//   -> Update of components -> Scheduler -> Update systems -> LateUpdate of
//   components -> LateUpdate systems -> end of frame (OnDestroy, deletes).
// Anything may be created, disabled or destroyed from any callback: components
// enabled during the frame first update next frame; disabled or destroyed ones
// are skipped from then on; nothing else is skipped.
class Engine {
public:
    enum class Phase { PreUpdate, Update, LateUpdate, EndOfFrame };
    using System = std::function<void(float dt)>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Null when no engine exists.
    static Engine* current();

    void tick(float unscaledDt);

    // Systems run in their phase in the order added, with the scaled delta time.
    int addSystem(Phase phase, System fn);
    void removeSystem(int id);

    SceneManager& scenes() { return *scenes_; }
    Scheduler& scheduler() { return scheduler_; }

    // Runs the end-of-frame work now (OnDestroy and deletion of destroyed objects).
    void flushDestroyed();

    // Internal: lifecycle bookkeeping used by GameObject and Component.
    void registerRunning(Component* c);
    void unregisterRunning(Component* c);
    void queueStart(Component* c);
    void dequeueStart(Component* c);
    void deferDestroy(std::unique_ptr<GameObject> obj);
    void deferDestroy(std::unique_ptr<Component> c);
    bool inFrame() const { return inFrame_; }

private:
    void runStarts();
    void compact();
    void runSystems(Phase phase, float dt);

    std::unique_ptr<SceneManager> scenes_;
    Scheduler scheduler_;
    std::vector<Component*> running_;  // nulls where removed; compacted at end of frame
    std::vector<Component*> startQueue_;
    std::vector<std::unique_ptr<GameObject>> destroyedObjects_;
    std::vector<std::unique_ptr<Component>> destroyedComponents_;
    struct SystemEntry {
        int id;
        Phase phase;
        std::shared_ptr<System> fn;
    };
    std::vector<SystemEntry> systems_;
    int nextSystemId_ = 1;
    bool inFrame_ = false;
};

}  // namespace engine
