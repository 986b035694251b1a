#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// A clickable object: listeners added in code, or a method named in the prefab
// ("onClick": "onClickClose") looked up on the object's components and then its
// parents'. Shrinks to 0.92 while pressed and springs back.
class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
    ZORV_COMPONENT(Button)
public:
    static constexpr float kPressedScale = 0.92f;
    Button() = default;
    Button(const Button& o) : Component(o), interactable_(o.interactable_), onClickMethod_(o.onClickMethod_) {}

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    // Interactable itself and not switched off by a canvas group above.
    bool isInteractable() const;

    // Returns an id for removeListener.
    int addListener(std::function<void()> fn);
    void removeListener(int id);
    void removeAllListeners();
    const std::string& onClickMethod() const { return onClickMethod_; }
    void setOnClickMethod(std::string name) { onClickMethod_ = std::move(name); }
    bool pressed() const { return pressed_; }

    // What a tap does (also callable from code).
    void click();

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void Update(float dt) override;
    void OnDisable() override;
    void readFields(const FieldReader& r) override;

private:
    void animateTo(float target, float duration, bool overshoot);

    bool interactable_ = true;
    std::string onClickMethod_;
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextListener_ = 1;
    bool pressed_ = false;
    // Press animation: a factor on the scale the button had when pressed.
    glm::vec3 baseScale_{1, 1, 1};
    bool animating_ = false;
    float animFrom_ = 1, animTo_ = 1, animTime_ = 0, animDuration_ = 0, factor_ = 1;
    bool animOvershoot_ = false;
};

}  // namespace engine
