/*
 * Connects a component to its surroundings: enabling goes through its GameObject, timed work
 * through the main Scheduler, and named methods through a lookup. Tasks are started with this
 * component as their owner, which is what lets stopAllTasks find them.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Component::~Component() {
    // The engine may already be gone. While it exists, its running list and start queue must not
    // keep a pointer to a dead component.
    if (auto* e = Engine::current()) {
        if (runIndex_ >= 0) e->unregisterRunning(this);
        if (startQueued_) e->dequeueStart(this);
    }
}

Transform& Component::transform() const { return gameObject_->transform(); }

RectTransform* Component::rectTransform() const { return gameObject_->rectTransform(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before it is attached, a component only stores the flag; once destroyed, it is not synced
    // again.
    if (gameObject_ && !destroyed_) gameObject_->syncComponent(this);
}

void Component::registerMethod(std::string name, std::function<void()> fn) {
    // The map is made on first use, so components without run-time methods carry just a null
    // pointer.
    if (!runtimeMethods_) runtimeMethods_ = std::make_unique<std::unordered_map<std::string, std::function<void()>>>();
    (*runtimeMethods_)[std::move(name)] = std::move(fn);
}

namespace {
// Acts as a filter: methods() offers its whole list and the sink keeps the first match of each
// kind. The name is a view, so the caller's string must outlive the sink.
class FindSink : public MethodSink {
public:
    explicit FindSink(std::string_view name) : name_(name) {}
    void add(std::string_view name, std::function<void()> fn) override {
        if (!found && name == name_) found = std::move(fn);
    }
    void add(std::string_view name, std::function<void(const std::any&)> fn) override {
        if (!foundWithArg && name == name_) foundWithArg = std::move(fn);
    }
    std::function<void()> found;
    std::function<void(const std::any&)> foundWithArg;

private:
    std::string_view name_;
};
}  // namespace

std::function<void()> Component::findMethod(std::string_view name) {
    // A method registered at run time hides one of the same name from methods().
    if (runtimeMethods_) {
        auto it = runtimeMethods_->find(std::string(name));
        if (it != runtimeMethods_->end()) return it->second;
    }
    FindSink sink(name);
    methods(sink);
    return std::move(sink.found);
}

std::function<void(const std::any&)> Component::findMethodWithArg(std::string_view name) {
    // Run-time methods take no argument, so only methods() is searched.
    FindSink sink(name);
    methods(sink);
    return std::move(sink.foundWithArg);
}

TaskHandle Component::delay(float seconds, std::function<void()> fn, TimeMode mode) {
    return Scheduler::main().delay(seconds, std::move(fn), this, mode);
}

TaskHandle Component::repeat(float interval, std::function<void()> fn, float firstDelay, TimeMode mode) {
    return Scheduler::main().repeat(interval, std::move(fn), firstDelay, this, mode);
}

TaskHandle Component::startCoroutine(std::function<Coroutine()> factory, TimeMode mode) {
    return Scheduler::main().start(std::move(factory), this, mode);
}

bool Component::stopTask(TaskHandle h) { return Scheduler::main().cancel(h); }

void Component::stopAllTasks() { Scheduler::main().cancelAll(this); }

}  // namespace engine
