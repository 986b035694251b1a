/*
 * Runs delayed calls, repeating calls and coroutines from one task list, on a scaled and an
 * unscaled clock. update() advances both clocks, collects the tasks that are due, sorts them by
 * due time and then by id, and runs them. Cancelling only marks a task while an update is going on
 * or the task itself is running; otherwise it is erased at once. This keeps the plain Task
 * pointers held during an update valid.
 */
#include "engine/time/Scheduler.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
// Float frame steps add up to just under round times (60 × 1/60 s); this lets
// a call due at 1 s run on frame 60.
constexpr double kEpsilon = 1e-5;
// A repeating call owes at most this many runs per update (a huge frame or a tiny interval).
constexpr int kMaxRepeatsPerUpdate = 1000;
}  // namespace

// The kind decides which fields count: Delay and Repeat use due and fn, while Coroutine uses co
// with either due or waitFrame, depending on its wait. A remaining of -1 means no limit. running
// is set while a Repeat's or Coroutine's code is on the stack, when the task must not be
// destroyed.
struct Scheduler::Task {
    enum class Kind { Delay, Repeat, Coroutine };
    uint64_t id = 0;
    Kind kind = Kind::Delay;
    TaskOwner owner;
    TimeMode mode = TimeMode::Scaled;
    double due = 0;
    double interval = 0;
    int remaining = -1;
    long waitFrame = 0;
    bool cancelled = false;
    bool running = false;
    std::function<void()> fn;
    std::function<Coroutine()> factory;
    Coroutine::Handle co;

    ~Task() {
        if (co) co.destroy();  // before factory: the frame may refer to its captures
    }
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() { tasks_.clear(); }

Scheduler& Scheduler::main() {
    Engine* e = Engine::current();
    if (!e) {
        Log::error("Scheduler::main: no engine");
        std::abort();
    }
    return e->scheduler();
}

// Ids count up from 1, which leaves 0 for the invalid handle and makes id order the order of
// creation.
std::unique_ptr<Scheduler::Task> Scheduler::newTask(TaskOwner owner, TimeMode mode) {
    auto t = std::make_unique<Task>();
    t->id = nextId_++;
    t->owner = std::move(owner);
    t->mode = mode;
    return t;
}

// Every task joins the list here.
Scheduler::Task& Scheduler::push(std::unique_ptr<Task> t) {
    tasks_.push_back(std::move(t));
    return *tasks_.back();
}

TaskHandle Scheduler::delay(float seconds, std::function<void()> fn, TaskOwner owner, TimeMode mode) {
    auto t = newTask(std::move(owner), mode);
    t->kind = Task::Kind::Delay;
    t->due = now(mode) + std::max(0.0f, seconds);
    t->fn = std::move(fn);
    return {push(std::move(t)).id};
}

TaskHandle Scheduler::repeat(float interval, std::function<void()> fn, float firstDelay, TaskOwner owner,
                             TimeMode mode, int times) {
    auto t = newTask(std::move(owner), mode);
    t->kind = Task::Kind::Repeat;
    t->interval = std::max(0.0f, interval);
    // With interval 2, a firstDelay of -1 makes the first call due 2 s from now, and 0 makes it
    // due at the next update.
    t->due = now(mode) + (firstDelay < 0 ? t->interval : firstDelay);
    t->remaining = times < 0 ? -1 : times;
    t->fn = std::move(fn);
    // Nothing is queued, yet the handle carries an id: it is valid() but never pending, and
    // cancel() returns false for it.
    if (times == 0) return {t->id};
    return {push(std::move(t)).id};
}

TaskHandle Scheduler::start(std::function<Coroutine()> factory, TaskOwner owner, TimeMode mode) {
    auto t = newTask(std::move(owner), mode);
    t->factory = std::move(factory);
    // The factory is called only once it sits in the heap-held Task. A lambda coroutine's frame
    // refers to the captures of that very object, so moving it after the call would leave them
    // dangling.
    Coroutine c = t->factory ? t->factory() : Coroutine();
    t->co = c.release();
    return startCoroutine(std::move(t));
}

TaskHandle Scheduler::start(Coroutine co, TaskOwner owner, TimeMode mode) {
    auto t = newTask(std::move(owner), mode);
    t->co = co.release();
    return startCoroutine(std::move(t));
}

// A coroutine runs at once up to its first co_await; one that ends there is gone.
TaskHandle Scheduler::startCoroutine(std::unique_ptr<Task> t) {
    // An empty Coroutine, as from an empty factory, gives an invalid handle.
    if (!t->co) return {};
    t->kind = Task::Kind::Coroutine;
    Task& task = push(std::move(t));
    // The id is copied before the body runs because finish() below may destroy the task. During an
    // update that is left to the erase at the end of update().
    const TaskHandle h{task.id};
    resume(task);
    if (!updating_ && task.cancelled) finish(task);
    return h;
}

void Scheduler::resume(Task& t) {
    if (t.cancelled) return;
    if (!t.owner.alive()) {
        t.cancelled = true;
        return;
    }
    auto& p = t.co.promise();
    // The previous wait is cleared so that the switch below sees only what this run's co_await
    // noted.
    p.wait = Coroutine::Wait::None;
    p.until = nullptr;
    // A cancel() from inside the body now only marks the task; destroying the frame while it
    // executes would be undefined behaviour.
    t.running = true;
    t.co.resume();
    t.running = false;
    // The promise has caught the exception, so it ends this task alone and does not reach the
    // caller of update().
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            Log::error(std::string("Scheduler: a coroutine failed: ") + e.what());
        } catch (...) {
            Log::error("Scheduler: a coroutine failed");
        }
        t.cancelled = true;
        return;
    }
    if (t.co.done()) {
        t.cancelled = true;
        return;
    }
    switch (p.wait) {
        // The wait counts from the current clock, not from the old due time: a loop waiting 1 s
        // that is resumed at 1.02 is next due at 2.02. A repeating call keeps to its grid instead.
        case Coroutine::Wait::Seconds: t.due = now(t.mode) + std::max(0.0f, p.seconds); break;
        case Coroutine::Wait::Frame: t.waitFrame = frame_; break;
        case Coroutine::Wait::Until:
        case Coroutine::Wait::None: break;
    }
}

// Destroying a task runs the destructors of its captures and coroutine locals, which may call the
// scheduler again.
void Scheduler::finish(Task& t) {
    for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
        if (it->get() == &t) {
            std::unique_ptr<Task> dead = std::move(*it);
            tasks_.erase(it);
            return;  // dead goes here, after the list is consistent
        }
    }
}

Scheduler::Task* Scheduler::find(uint64_t id) const {
    for (auto& t : tasks_)
        if (t->id == id) return t.get();
    return nullptr;
}

bool Scheduler::cancel(TaskHandle h) {
    Task* t = h.valid() ? find(h.id) : nullptr;
    if (!t || t->cancelled) return false;
    t->cancelled = true;
    if (!updating_ && !t->running) finish(*t);
    return true;
}

int Scheduler::cancelAll(const TaskOwner& owner) {
    int n = 0;
    // Hits are gathered first because finish() erases from tasks_, which would invalidate a loop
    // over it. A TaskOwner without an owner matches nothing, so ownerless tasks stay.
    std::vector<Task*> hit;
    for (auto& t : tasks_)
        if (!t->cancelled && t->owner.same(owner)) hit.push_back(t.get());
    for (Task* t : hit) {
        t->cancelled = true;
        ++n;
        if (!updating_ && !t->running) finish(*t);
    }
    return n;
}

void Scheduler::clear() {
    for (auto& t : tasks_) t->cancelled = true;
    if (updating_) return;
    // Outside an update a task can still be running, when startCoroutine() has resumed it. It is
    // kept, marked, for startCoroutine() to finish.
    std::vector<std::unique_ptr<Task>> keep;
    for (auto& t : tasks_)
        if (t->running) keep.push_back(std::move(t));
    // The old list has null entries where tasks were kept, so it is moved out before any
    // destructor runs.
    auto dead = std::move(tasks_);
    tasks_ = std::move(keep);
    dead.clear();
}

bool Scheduler::isPending(TaskHandle h) const {
    Task* t = h.valid() ? find(h.id) : nullptr;
    return t && !t->cancelled && t->owner.alive();
}

int Scheduler::pendingCount() const {
    int n = 0;
    for (auto& t : tasks_)
        if (!t->cancelled && t->owner.alive()) ++n;
    return n;
}

void Scheduler::update(float dt, float unscaledDt) {
    if (updating_) return;  // not re-entrant
    ++frame_;
    scaledNow_ += std::max(0.0f, dt);
    unscaledNow_ += std::max(0.0f, unscaledDt);
    updating_ = true;

    struct Due {
        double at;
        uint64_t id;
        Task* task;
    };
    std::vector<Due> due;
    // The count is fixed and tasks are reached by index because a WaitUntil condition may add
    // tasks, which can reallocate the vector. The new ones wait for the next update.
    const size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        Task* t = tasks_[i].get();
        if (t->cancelled) continue;
        if (!t->owner.alive()) {
            t->cancelled = true;
            continue;
        }
        const double clock = now(t->mode) + kEpsilon;
        if (t->kind == Task::Kind::Coroutine) {
            auto& p = t->co.promise();
            bool ready = false;
            switch (p.wait) {
                case Coroutine::Wait::Seconds: ready = clock >= t->due; break;
                // A wait noted in frame 5 is ready in frame 6, never again in the same update.
                case Coroutine::Wait::Frame: ready = frame_ > t->waitFrame; break;
                case Coroutine::Wait::Until: ready = !p.until || p.until(); break;
                case Coroutine::Wait::None: ready = true; break;
            }
            // Frame and condition waits have no due time and sort at 0, ahead of anything due
            // later than that.
            if (ready) due.push_back({t->kind == Task::Kind::Coroutine && p.wait == Coroutine::Wait::Seconds ? t->due : 0,
                                      t->id, t});
        } else if (clock >= t->due) {
            due.push_back({t->due, t->id, t});
        }
    }
    std::stable_sort(due.begin(), due.end(),
                     [](const Due& a, const Due& b) { return a.at != b.at ? a.at < b.at : a.id < b.id; });

    for (const Due& d : due) {
        Task* t = d.task;
        // An earlier call in this loop may have cancelled this task or ended its owner, so both
        // are checked again.
        if (t->cancelled || !t->owner.alive()) continue;
        switch (t->kind) {
            case Task::Kind::Delay: {
                // Marked before the call, so the function already sees its own task as no longer
                // pending.
                t->cancelled = true;
                auto fn = std::move(t->fn);
                if (fn) fn();
                break;
            }
            case Task::Kind::Repeat: {
                // Runs beyond the cap stay owed: due has advanced only by the runs made, and the
                // next update goes on from there.
                for (int k = 0; k < kMaxRepeatsPerUpdate; ++k) {
                    if (t->cancelled || !t->owner.alive() || now(t->mode) + kEpsilon < t->due) break;
                    // Due at 1.0 with interval 0.1 and the clock at 1.35, the call runs for 1.0,
                    // 1.1, 1.2 and 1.3. With interval 0, due lands 1e-9 past now, which is within
                    // kEpsilon, so the next update runs it even if the clock stands still.
                    t->due += t->interval > 0 ? t->interval : (now(t->mode) - t->due) + 1e-9;
                    if (t->remaining > 0 && --t->remaining == 0) t->cancelled = true;
                    t->running = true;
                    if (t->fn) t->fn();
                    t->running = false;
                    if (t->interval <= 0) break;  // every update, once
                }
                break;
            }
            case Task::Kind::Coroutine: resume(*t); break;
        }
    }

    updating_ = false;
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                                [](const std::unique_ptr<Task>& t) { return t->cancelled && !t->running; }),
                 tasks_.end());
}

}  // namespace engine
