#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/time/Scheduler.h"

namespace engine {

class GameObject;
class Transform;
class RectTransform;
class FieldReader;
class RefVisitor;
class MethodSink;

// Base of every behaviour attached to a GameObject.
//
// Lifecycle, in order: Awake (once, synchronously when the object is first
// active in a loaded scene: on creation, instantiation or first activation),
// OnEnable (each time it becomes active and enabled), Start (once, before its
// first Update), Update / LateUpdate (every frame while active and enabled),
// OnDisable (each time it stops being active and enabled, also at once on
// Destroy), OnDestroy (at the end of the frame of Destroy; only if it woke).
//
// Components are copied by Instantiate: declare ZORV_COMPONENT(MyType) inside
// the class so clone() copy-constructs it. The copy starts a fresh lifecycle;
// pointers to objects and components are remapped through visitRefs().
class Component {
public:
    Component() = default;
    // Copies the enabled flag only: lifecycle state, owner and methods are fresh.
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    virtual std::unique_ptr<Component> clone() const = 0;
    virtual std::string_view typeName() const = 0;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float /*dt*/) {}
    virtual void LateUpdate(float /*dt*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Prefab support: read own fields from the component's JSON object.
    // Report problems with reader.fail(...); the prefab then yields null.
    virtual void readFields(const FieldReader& /*reader*/) {}
    // Lists every pointer to another object or component this component keeps,
    // by name: v.ref("mPanel", mPanel_). Used for prefab "refs" and remapping copies.
    virtual void visitRefs(RefVisitor& /*v*/) {}
    // Lists methods a button binding may call by name: m.add("onClickClose", [this]{...}),
    // and methods called by name with one value: m.add("SetBlood", [this](const std::any& v) {
    // setBlood(std::any_cast<float>(v)); }).
    virtual void methods(MethodSink& /*m*/) {}

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    // Null when the object has a plain Transform.
    RectTransform* rectTransform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Active in hierarchy, enabled and not destroyed (OnEnable delivered).
    bool isActiveAndEnabled() const { return running_; }
    bool destroyed() const { return destroyed_; }

    // Named methods added at run time (kept apart from methods(); not copied).
    void registerMethod(std::string name, std::function<void()> fn);
    // Finds a method from registerMethod() or methods(). Empty function if none.
    std::function<void()> findMethod(std::string_view name);
    std::function<void(const std::any&)> findMethodWithArg(std::string_view name);

    // Scheduler work owned by this component: it ends when the component or its
    // object is destroyed, or with stopAllTasks().
    TaskHandle delay(float seconds, std::function<void()> fn, TimeMode mode = TimeMode::Scaled);
    TaskHandle repeat(float interval, std::function<void()> fn, float firstDelay = -1,
                      TimeMode mode = TimeMode::Scaled);
    TaskHandle startCoroutine(std::function<Coroutine()> factory, TimeMode mode = TimeMode::Scaled);
    bool stopTask(TaskHandle h);
    void stopAllTasks();

    const Lifetime& lifetime() const { return lifetime_; }
    std::weak_ptr<void> weakHandle() const { return lifetime_.weak(); }

private:
    friend class GameObject;
    friend class Engine;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool running_ = false;  // OnEnable delivered, no OnDisable since
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool destroyDelivered_ = false;
    int runIndex_ = -1;    // slot in the engine's running list
    int startIndex_ = -1;  // slot in the engine's start queue
    Lifetime lifetime_;
    std::unique_ptr<std::unordered_map<std::string, std::function<void()>>> runtimeMethods_;
};

// Collects the methods of Component::methods().
class MethodSink {
public:
    virtual ~MethodSink() = default;
    virtual void add(std::string_view name, std::function<void()> fn) = 0;
    virtual void add(std::string_view name, std::function<void(const std::any&)> fn) = 0;
};

}  // namespace engine

// Put inside a component class body (it leaves the access at public):
//   class Image : public engine::Component { ZORV_COMPONENT(Image) ... };
#define ZORV_COMPONENT(Type)                                                                            \
public:                                                                                                 \
    std::unique_ptr<::engine::Component> clone() const override { return std::make_unique<Type>(*this); } \
    std::string_view typeName() const override { return #Type; }
