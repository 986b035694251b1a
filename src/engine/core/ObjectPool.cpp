/*
 * Hands out copies of a template or objects from a factory and takes them back for reuse. Detached
 * objects wait in idle_, owned by the pool; once attached they belong to their parent or scene
 * until released again. Clearing and destruction retire the idle ones only.
 */
#include "engine/core/ObjectPool.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

namespace engine {

// The weak handle lets make() notice a destroyed template instead of following a dangling pointer.
ObjectPool::ObjectPool(const GameObject* templ, GameObject* parent)
    : template_(templ), templateAlive_(templ ? templ->weakHandle() : std::weak_ptr<void>()), parent_(parent) {}

ObjectPool::ObjectPool(std::function<std::unique_ptr<GameObject>()> factory, GameObject* parent)
    : factory_(std::move(factory)), parent_(parent) {}

ObjectPool::~ObjectPool() { Clear(); }

std::unique_ptr<GameObject> ObjectPool::make() {
    std::unique_ptr<GameObject> obj;
    if (factory_) {
        obj = factory_();
    } else if (template_ && !templateAlive_.expired()) {
        obj = GameObject::Clone(*template_);
    }
    if (!obj) {
        Log::error("ObjectPool: nothing to copy (template destroyed or factory failed)");
        return nullptr;
    }
    ++created_;
    return obj;
}

GameObject* ObjectPool::Get() { return Get(parent_); }

GameObject* ObjectPool::Get(GameObject* parent) {
    std::unique_ptr<GameObject> obj;
    // Takes the most recently released object first and drops idle entries that were destroyed
    // meanwhile.
    while (!idle_.empty() && !obj) {
        obj = std::move(idle_.back());
        idle_.pop_back();
        if (obj->destroyed()) obj.reset();
    }
    if (!obj) obj = make();
    if (!obj) return nullptr;
    obj->SetActive(true);  // detached: nothing wakes until it is attached
    return GameObject::Attach(std::move(obj), parent);
}

void ObjectPool::Release(GameObject* obj) {
    if (!obj || obj->destroyed()) return;
    std::unique_ptr<GameObject> owned = obj->Detach();
    if (!owned) return;  // already detached and owned elsewhere
    idle_.push_back(std::move(owned));
}

void ObjectPool::Prewarm(int count) {
    for (int i = 0; i < count; ++i)
        if (auto obj = make()) idle_.push_back(std::move(obj));
}

void ObjectPool::Clear() {
    // The list is moved out first, so code run by Destroy that touches the pool meets an empty
    // list, not one being iterated.
    auto idle = std::move(idle_);
    idle_.clear();
    Engine* e = Engine::current();
    for (auto& o : idle) {
        GameObject::Destroy(o.get());  // detached: marks it, the pool still owns it
        // Through the engine, so nothing is freed in the middle of a frame.
        if (e) e->deferDestroy(std::move(o));
    }
}

}  // namespace engine
