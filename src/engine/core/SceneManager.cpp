/*
 * Keeps the list of scenes, with the main scene at index 0, and runs searches across them in list
 * order. Unloading has two stages: UnloadScene() takes the scene off the list and queues it, and
 * finishUnloads() later deletes it and runs its callback. Lookups therefore stop seeing a scene as
 * soon as its unload begins.
 */
#include "engine/core/SceneManager.h"

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/platform/Log.h"

namespace engine {

// mainScene(), UnloadScene() and unloadAll() rely on this first entry staying at the front.
SceneManager::SceneManager() {
    scenes_.push_back(std::make_unique<Scene>("Main"));
    active_ = scenes_.front().get();
}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::get() {
    Engine* e = Engine::current();
    if (!e) {
        Log::error("SceneManager::get: no engine");
        std::abort();
    }
    return e->scenes();
}

Scene* SceneManager::CreateScene(const std::string& name) {
    if (IsSceneLoaded(name)) {
        Log::error("SceneManager: scene '" + name + "' is already loaded");
        return nullptr;
    }
    scenes_.push_back(std::make_unique<Scene>(name));
    return scenes_.back().get();
}

Scene* SceneManager::LoadSceneAdditive(const std::string& name, const std::string& prefabPath) {
    if (IsSceneLoaded(name)) {
        Log::error("SceneManager: scene '" + name + "' is already loaded");
        return nullptr;
    }
    // The prefab is loaded before the scene is created, so a failed load leaves no empty scene
    // behind.
    auto prefab = Prefab::Load(prefabPath);
    if (!prefab) {
        Log::error("SceneManager: scene '" + name + "' not loaded: prefab '" + prefabPath + "' failed");
        return nullptr;
    }
    Scene* scene = CreateScene(name);
    scene->AddRoot(prefab->InstantiateDetached());
    return scene;
}

bool SceneManager::UnloadScene(const std::string& name, std::function<void()> done) {
    // Starts at 1 so that the main scene can never match.
    for (size_t i = 1; i < scenes_.size(); ++i) {
        if (scenes_[i]->name() != name) continue;
        std::unique_ptr<Scene> scene = std::move(scenes_[i]);
        scenes_.erase(scenes_.begin() + static_cast<long>(i));
        // active_ is a raw pointer, so it falls back to the main scene before the unloaded one is
        // deleted.
        if (active_ == scene.get()) active_ = scenes_.front().get();
        // The flag drops before the roots are synced, so syncTree() meets them in a scene that no
        // longer counts as loaded.
        scene->loaded_ = false;
        // OnDisable while the scene's objects still sit together, then destroy.
        std::vector<GameObject*> roots;
        // Raw pointers are gathered first, so the loops below do not iterate over the scene's own
        // root list while objects are being disabled and destroyed.
        for (auto& r : scene->roots()) roots.push_back(r.get());
        for (GameObject* r : roots) GameObject::syncTree(r);
        for (GameObject* r : roots) GameObject::Destroy(r);
        // The queue keeps the Scene alive until finishUnloads(). Its name is already free for a
        // new scene.
        unloading_.push_back({std::move(scene), std::move(done)});
        return true;
    }
    if (!scenes_.empty() && scenes_.front()->name() == name)
        Log::error("SceneManager: the main scene cannot be unloaded");
    return false;
}

void SceneManager::finishUnloads() {
    while (!unloading_.empty()) {
        // The queue is moved out before callbacks run, because done may unload another scene and
        // append to unloading_. Such additions are handled by the next pass of the outer loop,
        // within the same call.
        auto batch = std::move(unloading_);
        unloading_.clear();
        for (auto& p : batch) {
            // The scene is deleted before its callback, so done must not use pointers into it.
            p.scene.reset();
            if (p.done) p.done();
        }
    }
}

// Additional scenes go last to first, without callbacks, and wait in unloading_ for
// finishUnloads(). The main scene is only marked unloaded and its roots destroyed; the Scene
// object stays in scenes_, so mainScene() remains valid.
void SceneManager::unloadAll() {
    while (scenes_.size() > 1) UnloadScene(scenes_.back()->name());
    Scene& main = *scenes_.front();
    main.loaded_ = false;
    std::vector<GameObject*> roots;
    for (auto& r : main.roots()) roots.push_back(r.get());
    for (GameObject* r : roots) GameObject::syncTree(r);
    for (GameObject* r : roots) GameObject::Destroy(r);
}

bool SceneManager::IsSceneLoaded(std::string_view name) const { return GetScene(name) != nullptr; }

Scene* SceneManager::GetScene(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name() == name && s->isLoaded()) return s.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (s->isLoaded()) out.push_back(s.get());
    return out;
}

GameObject* SceneManager::Find(std::string_view nameOrPath) const {
    for (auto& s : scenes_)
        if (auto* o = s->Find(nameOrPath)) return o;
    return nullptr;
}

GameObject* SceneManager::FindWithTag(std::string_view tag) const {
    for (auto& s : scenes_) {
        if (!s->isLoaded()) continue;
        if (auto* o = GameObject::FindTagIn(s->roots(), tag, true)) return o;
    }
    return nullptr;
}

namespace {
// Collects parents before their children. An inactive object ends the descent, since nothing below
// it can be active in the hierarchy.
void collectTag(const GameObject& o, std::string_view tag, std::vector<GameObject*>& out) {
    if (!o.activeInHierarchy()) return;
    if (o.tag() == tag) out.push_back(const_cast<GameObject*>(&o));
    for (auto& c : o.children()) collectTag(*c, tag, out);
}
}  // namespace

std::vector<GameObject*> SceneManager::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& s : scenes_) {
        if (!s->isLoaded()) continue;
        for (auto& r : s->roots()) collectTag(*r, tag, out);
    }
    return out;
}

}  // namespace engine
