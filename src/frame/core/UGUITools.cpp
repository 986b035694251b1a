/*
 * Object-tree helpers that accept null and then do nothing or return null.
 */
#include "frame/core/UGUITools.h"

#include "engine/core/GameObject.h"

engine::GameObject* UGUITools::FindChild(const engine::GameObject* parent, std::string_view childName) const {
    return parent ? parent->Find(childName) : nullptr;
}

void UGUITools::SetParent(engine::GameObject* parent, engine::GameObject* child) const {
    if (!parent || !child) return;
    child->SetParent(parent, false);
    // Reset after attaching, so the child ends at the new parent's origin.
    InitTransform(&child->transform());
}

void UGUITools::removeAllChildren(engine::GameObject* parent) {
    if (parent) parent->DestroyChildren();
}

void UGUITools::InitTransform(engine::Transform* t) {
    if (!t) return;
    // The first argument is w, so this is the identity rotation.
    t->setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t->setLocalPosition(0, 0, 0);
    t->setLocalScale(1.0f);
}
