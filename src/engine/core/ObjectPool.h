#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class GameObject;

// Reuses copies of a template. Get() hands out an active object under the
// pool's parent; Release() detaches it at once (OnDisable runs, it leaves its
// parent's children) and keeps it for the next Get(), where OnEnable runs again.
class ObjectPool {
public:
    // Copies of templ (kept by pointer: it must outlive the pool) go under parent.
    ObjectPool(const GameObject* templ, GameObject* parent);
    // factory() returns a detached object; the pool owns what it returns.
    ObjectPool(std::function<std::unique_ptr<GameObject>()> factory, GameObject* parent);
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // Null if the template is gone or the factory fails.
    GameObject* Get();
    GameObject* Get(GameObject* parent);
    // Objects not from this pool are accepted too. Destroyed objects are ignored.
    void Release(GameObject* obj);
    void Prewarm(int count);
    // Frees the idle objects (at the end of the frame).
    void Clear();

    int idleCount() const { return static_cast<int>(idle_.size()); }
    int createdCount() const { return created_; }
    void setParent(GameObject* parent) { parent_ = parent; }

private:
    std::unique_ptr<GameObject> make();

    const GameObject* template_ = nullptr;
    std::weak_ptr<void> templateAlive_;
    std::function<std::unique_ptr<GameObject>()> factory_;
    GameObject* parent_;
    std::vector<std::unique_ptr<GameObject>> idle_;
    int created_ = 0;
};

}  // namespace engine
