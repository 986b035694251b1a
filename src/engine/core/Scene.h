#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// A set of root objects that load and unload together.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }

    // Adds a root (woken at once when active and the scene is loaded).
    GameObject* AddRoot(std::unique_ptr<GameObject> obj);
    // First active object by name or path, roots in order, depth-first.
    GameObject* Find(std::string_view nameOrPath) const;

private:
    friend class GameObject;
    friend class SceneManager;
    std::unique_ptr<GameObject> takeRoot(GameObject* obj);
    void insertRoot(std::unique_ptr<GameObject> obj, int index);

    std::string name_;
    bool loaded_ = true;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
