#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class GameObject;

// The main scene (never unloaded) and scenes loaded on top of it.
// Owned by the Engine; reach it with SceneManager::get().
class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    static SceneManager& get();

    Scene& mainScene() { return *scenes_.front(); }
    // New objects without a parent go here; the main scene unless changed.
    Scene& activeScene() { return *active_; }
    void setActiveScene(Scene& scene) { active_ = &scene; }

    // An empty scene on top of the loaded ones. Fails (null, logged) if the name is loaded.
    Scene* CreateScene(const std::string& name);
    // A scene whose single root is an instance of the prefab at prefabPath
    // (woken before this returns). Null (logged) when the prefab fails.
    Scene* LoadSceneAdditive(const std::string& name, const std::string& prefabPath);
    // Deactivates every object at once (OnDisable), destroys them at the end of
    // the frame (OnDestroy), then calls done. The main scene cannot be unloaded.
    bool UnloadScene(const std::string& name, std::function<void()> done = {});
    bool IsSceneLoaded(std::string_view name) const;
    Scene* GetScene(std::string_view name) const;
    std::vector<Scene*> loadedScenes() const;

    // Active objects across loaded scenes, in load order.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;

    // Engine: deletes scenes unloaded this frame and reports completion.
    void finishUnloads();
    void unloadAll();

private:
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    struct Pending {
        std::unique_ptr<Scene> scene;
        std::function<void()> done;
    };
    std::vector<Pending> unloading_;
};

}  // namespace engine
