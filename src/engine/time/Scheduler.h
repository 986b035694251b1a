#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/time/Coroutine.h"

namespace engine {

// Who a task belongs to: the task ends silently once the owner is gone, and
// cancelAll(owner) stops every task it owns. Anything with weakHandle()
// (GameObject, Component) or a Lifetime can own tasks.
class TaskOwner {
public:
    TaskOwner() = default;
    template <class T>
    TaskOwner(const T* owner) {  // NOLINT: implicit on purpose
        if (owner) set(owner->weakHandle());
    }
    TaskOwner(const Lifetime& l) { set(l.weak()); }  // NOLINT
    explicit TaskOwner(std::weak_ptr<void> token) { set(std::move(token)); }

    bool hasOwner() const { return has_; }
    bool alive() const { return !has_ || !token_.expired(); }
    bool same(const TaskOwner& o) const {
        return has_ && o.has_ && !token_.owner_before(o.token_) && !o.token_.owner_before(token_);
    }

private:
    void set(std::weak_ptr<void> t) {
        token_ = std::move(t);
        has_ = true;
    }
    std::weak_ptr<void> token_;
    bool has_ = false;
};

struct TaskHandle {
    uint64_t id = 0;
    bool valid() const { return id != 0; }
    bool operator==(const TaskHandle&) const = default;
};

enum class TimeMode { Scaled, Unscaled };

// Delayed calls, repeating calls and coroutines on game time. A call due at
// time t runs in the first update whose clock reaches t (within 10 µs, so a
// fixed step lands on exact frames). Calls due in the same update run in due
// order. Work added during an update waits for the next update.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The engine's scheduler.
    static Scheduler& main();

    TaskHandle delay(float seconds, std::function<void()> fn, TaskOwner owner = {},
                     TimeMode mode = TimeMode::Scaled);
    // Runs every interval seconds, the first time after firstDelay (negative: one
    // interval). times < 0 repeats until cancelled. If a frame spans several
    // intervals, the call runs once per interval passed.
    TaskHandle repeat(float interval, std::function<void()> fn, float firstDelay = -1, TaskOwner owner = {},
                      TimeMode mode = TimeMode::Scaled, int times = -1);
    // Starts a coroutine made by factory (kept alive as long as the task, so
    // lambda captures stay valid). It runs at once up to its first co_await.
    TaskHandle start(std::function<Coroutine()> factory, TaskOwner owner = {},
                     TimeMode mode = TimeMode::Scaled);
    TaskHandle start(Coroutine co, TaskOwner owner = {}, TimeMode mode = TimeMode::Scaled);

    // Safe from inside the task itself. Returns false when nothing was pending.
    bool cancel(TaskHandle h);
    int cancelAll(const TaskOwner& owner);
    void clear();
    bool isPending(TaskHandle h) const;
    int pendingCount() const;

    void update(float dt, float unscaledDt);
    double now(TimeMode mode) const { return mode == TimeMode::Scaled ? scaledNow_ : unscaledNow_; }

private:
    struct Task;
    Task* find(uint64_t id) const;
    std::unique_ptr<Task> newTask(TaskOwner owner, TimeMode mode);
    Task& push(std::unique_ptr<Task> t);
    TaskHandle startCoroutine(std::unique_ptr<Task> t);
    void resume(Task& t);
    void finish(Task& t);

    std::vector<std::unique_ptr<Task>> tasks_;
    double scaledNow_ = 0;
    double unscaledNow_ = 0;
    uint64_t nextId_ = 1;
    long frame_ = 0;
    bool updating_ = false;
};

}  // namespace engine
