#pragma once
#include <string_view>

#include "frame/core/Singleton.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Object-tree helpers.
class UGUITools : public Singleton<UGUITools> {
public:
    // The child (or path) childName of parent, else the first descendant of that name,
    // depth-first in child order; null when none (or parent is null).
    engine::GameObject* FindChild(const engine::GameObject* parent, std::string_view childName) const;
    // child under parent with a reset local transform; nothing unless both exist.
    void SetParent(engine::GameObject* parent, engine::GameObject* child) const;

    static void removeAllChildren(engine::GameObject* parent);
    // Local position 0, rotation 0, scale 1; nothing for null.
    static void InitTransform(engine::Transform* t);
    // Layout is computed when drawn; nothing to force.
    static void forceRefreshLayout() {}
};
