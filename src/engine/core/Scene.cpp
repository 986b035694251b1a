/*
 * Owns a scene's root objects and hands them in and out by unique_ptr. Insertion sets an object's
 * scene pointer and clears its parent; removal clears the scene pointer and passes ownership to
 * the caller.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

// The roots are moved to a local first, so roots_ is already empty and Find() returns null while
// the objects are being destroyed.
Scene::~Scene() {
    loaded_ = false;
    auto roots = std::move(roots_);
    for (auto& r : roots) r.reset();
}

GameObject* Scene::AddRoot(std::unique_ptr<GameObject> obj) {
    if (!obj) return nullptr;
    GameObject* raw = obj.get();
    insertRoot(std::move(obj), rootCount());
    raw->transform().dirty_ = false;
    raw->transform().invalidate();
    GameObject::syncTree(raw);
    return raw;
}

void Scene::insertRoot(std::unique_ptr<GameObject> obj, int index) {
    obj->scene_ = this;
    obj->parent_ = nullptr;
    // An out-of-range index is clamped: -1 inserts at the front, a too large one appends.
    index = std::clamp(index, 0, rootCount());
    roots_.insert(roots_.begin() + index, std::move(obj));
}

std::unique_ptr<GameObject> Scene::takeRoot(GameObject* obj) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it) {
        if (it->get() == obj) {
            std::unique_ptr<GameObject> out = std::move(*it);
            roots_.erase(it);
            out->scene_ = nullptr;
            return out;
        }
    }
    return nullptr;
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
    if (!loaded_) return nullptr;
    return GameObject::FindIn(roots_, nameOrPath, true);
}

}  // namespace engine
