#pragma once
#include "engine/core/Component.h"

namespace engine {

// Fades, disables or makes touch-transparent a whole subtree.
class CanvasGroup : public Component {
    ZORV_COMPONENT(CanvasGroup)
public:
    CanvasGroup() = default;

    float alpha() const { return alpha_; }
    void setAlpha(float a);
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool on) { blocksRaycasts_ = on; }

    void readFields(const FieldReader& r) override;

    // False when an enabled group on the object or above turns interaction off.
    static bool interactableAt(const class GameObject& obj);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

}  // namespace engine
