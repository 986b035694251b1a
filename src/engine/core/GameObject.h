#pragma once
// Ownership
// - A parent owns its children (std::unique_ptr, in sibling order); a Scene
//   owns its root objects. Raw GameObject* are non-owning and stay valid until
//   the end of the frame in which the object is destroyed.
// - Destroy(obj) detaches obj at once (child counts drop, finds miss it, its
//   Lifetime expires, OnDisable runs) and deletes it at the end of the frame
//   (OnDestroy runs then). Never delete a GameObject yourself.
// - An object is "active in hierarchy" when it and all its parents are active
//   and its root belongs to a loaded scene. Detached trees (prefab templates,
//   pooled objects) are never active, so their components do not wake.
// - A GameObject owns a Lifetime: tweens, timers and handlers keep
//   weakHandle() and drop themselves once it expires.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject {
public:
    enum class Kind { Plain, Rect };

    // A detached object, owned by the caller. Usually use Create instead.
    explicit GameObject(std::string name = "GameObject", Kind kind = Kind::Plain);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    // Objects alive in the process (attached or not), for leak checks over long runs.
    static long liveCount() { return live_; }
    GameObject& operator=(const GameObject&) = delete;

    // A new object under parent, or a root of the active scene when parent is null.
    // A Rect object gets a RectTransform.
    static GameObject* Create(std::string name, GameObject* parent = nullptr, Kind kind = Kind::Plain);
    static GameObject* CreateUI(std::string name, GameObject* parent = nullptr) {
        return Create(std::move(name), parent, Kind::Rect);
    }

    // Deep copy: same names, tags, active flags and transforms, fresh copies of
    // every component (pointers into the copied tree remapped). Placed under
    // parent (or the active scene), keeping the original's local transform
    // unless worldPositionStays. Awake has run for active objects on return.
    static GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr,
                                   bool worldPositionStays = false);
    // Deep copy that stays detached (not woken); the caller owns it.
    static std::unique_ptr<GameObject> Clone(const GameObject& original);

    // Deferred destroy; see the ownership notes above. Safe on null and twice.
    static void Destroy(GameObject* obj);
    // Destroys after delaySeconds of game time, unless it is destroyed before.
    static void Destroy(GameObject* obj, float delaySeconds);
    static void Destroy(Component* component);
    // Global lookups across loaded scenes, active objects only.
    static GameObject* FindGlobal(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // --- identity ---
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }

    // --- activity ---
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool destroyed() const { return destroyed_; }

    // --- transform ---
    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    // Null for a plain object.
    RectTransform* rectTransform() { return transform_->asRect(); }
    const RectTransform* rectTransform() const { return transform_->asRect(); }
    // Swaps a plain Transform for a RectTransform (keeping local values).
    RectTransform& MakeRect();

    // --- hierarchy ---
    GameObject* parent() const { return parent_; }
    // The scene of the root, or null when detached.
    Scene* scene() const;
    GameObject* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Moves under newParent (null: a root of this object's scene, or the active one).
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const GameObject* ancestor) const;
    // Takes this object out of its parent or scene and hands it over, not woken
    // (OnDisable runs if it was active). Used by pools.
    [[nodiscard]] std::unique_ptr<GameObject> Detach();
    // Places a detached object under parent (null: active scene) as the last child.
    static GameObject* Attach(std::unique_ptr<GameObject> obj, GameObject* parent);
    // Destroys every child (they leave at once).
    void DestroyChildren();

    // Child lookup, inactive children included: a path "a/b" from the direct
    // children is tried first; then a depth-first search in child order for the
    // first segment, with the rest of the path followed from there. Null if none.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindChildWithTag(std::string_view tag) const;
    // Find over a list of roots; activeOnly skips objects not active in hierarchy.
    static GameObject* FindIn(const std::vector<std::unique_ptr<GameObject>>& roots, std::string_view nameOrPath,
                              bool activeOnly);
    static GameObject* FindTagIn(const std::vector<std::unique_ptr<GameObject>>& roots, std::string_view tag,
                                 bool activeOnly);
    // Path from the root down to this object, "Root/Panel/Close".
    std::string path() const;

    // --- components ---
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    // Awake and OnEnable run at once when the object is active in hierarchy.
    Component* AddComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        if constexpr (std::is_base_of_v<Transform, T>) {
            return dynamic_cast<T*>(transform_.get());
        } else {
            for (auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
            return nullptr;
        }
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Self first, then descendants depth-first; objects switched off (and
    // everything under them) are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeSelf_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    // Self, then parents up to the root.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    // Calls the first method with this name found on a component of this
    // object, then of its parents. Returns false (and logs) when none has it.
    bool InvokeMethodUpwards(std::string_view method);
    // Calls the named method on this object's components only.
    bool SendMessage(std::string_view method);
    // The same for a method taking one value; false (and logged) when none has
    // it or the value is of another type than the method takes.
    bool SendMessage(std::string_view method, const std::any& value);

    const Lifetime& lifetime() const { return lifetime_; }
    std::weak_ptr<void> weakHandle() const { return lifetime_.weak(); }

private:
    static inline long live_ = 0;
    friend class Scene;
    friend class SceneManager;
    friend class Transform;
    friend class RectTransform;
    friend class Engine;
    friend class Component;

    // Brings components' lifecycle state in line with activeInHierarchy.
    static void syncTree(GameObject* top);
    void syncSelf();
    void syncComponent(Component* c);
    void updateActiveFlag();

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeSelf_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->collectInChildren<T>(out, includeInactive);
    }

    std::unique_ptr<GameObject> takeChild(GameObject* child);
    void insertChild(std::unique_ptr<GameObject> child, int index);
    static std::unique_ptr<GameObject> cloneTree(const GameObject& src, GameObject* parent,
                                                  std::vector<std::pair<const void*, void*>>& map);
    void markDestroyed();
    void deliverDestroy();
    void destroyComponentsNow();

    std::string name_;
    std::string tag_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only
    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Lifetime lifetime_;
};

}  // namespace engine
