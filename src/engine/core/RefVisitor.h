#pragma once
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

// Walks a component's pointers to other objects (Component::visitRefs).
// When a prefab is built it fills them from the component's "refs" paths; when
// an object tree is copied it moves pointers into the copied tree.
//   void visitRefs(RefVisitor& v) override { v.ref("mPanelFree", mPanelFree_); v.refs("cells", cells_); }
// A slot may be GameObject*, Transform*/RectTransform* or a pointer to any component type.
class RefVisitor {
public:
    virtual ~RefVisitor() = default;

    template <class T>
    void ref(std::string_view name, T*& slot) {
        if (remapping()) {
            slot = remapOne(slot);
            return;
        }
        GameObject* target = nullptr;
        if (!lookup(name, target)) return;
        slot = fromObject<T>(name, target);
    }

    template <class T>
    void refs(std::string_view name, std::vector<T*>& slots) {
        if (remapping()) {
            for (auto& s : slots) s = remapOne(s);
            return;
        }
        std::vector<GameObject*> targets;
        if (!lookupList(name, targets)) return;
        slots.clear();
        for (GameObject* t : targets) slots.push_back(fromObject<T>(name, t));
    }

protected:
    virtual bool remapping() const = 0;
    // Copy mode: the counterpart of an original inside the copied tree, or the original itself.
    virtual GameObject* mapObject(GameObject* original) = 0;
    virtual Component* mapComponent(Component* original) = 0;
    // Prefab mode: false when the name is not listed; true with the object when it is
    // (reporting and returning false when the path does not resolve).
    virtual bool lookup(std::string_view name, GameObject*& out) = 0;
    virtual bool lookupList(std::string_view name, std::vector<GameObject*>& out) = 0;
    virtual void fail(std::string_view name, std::string_view message) = 0;

private:
    template <class T>
    T* remapOne(T* p) {
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return mapObject(p);
        } else if constexpr (std::is_base_of_v<Transform, T>) {
            GameObject* o = mapObject(&p->gameObject());
            return dynamic_cast<T*>(&o->transform());
        } else {
            static_assert(std::is_base_of_v<Component, T>, "refs are objects, transforms or components");
            return dynamic_cast<T*>(mapComponent(p));
        }
    }

    template <class T>
    T* fromObject(std::string_view name, GameObject* target) {
        if (!target) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return target;
        } else {
            T* c = target->GetComponent<T>();
            if (!c) fail(name, "the object at that path has no component of the wanted type");
            return c;
        }
    }
};

}  // namespace engine
