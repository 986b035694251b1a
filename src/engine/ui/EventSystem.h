#pragma once
#include <memory>

#include <glm/vec2.hpp>

#include "engine/ui/PointerEvents.h"

union SDL_Event;

namespace engine {

class GameObject;
class Renderer;

// The one pointer (a mouse or one finger). A press goes to the topmost
// raycast target's handler (looked up the parents); moving past the drag
// threshold starts a drag and cancels the click; releasing over the same
// handler clicks. Positions are screen pixels, origin bottom-left, y up.
class EventSystem {
public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The most recently made event system still alive.
    static EventSystem* current();

    float dragThreshold = 10.0f;  // pixels

    void pointerDown(glm::vec2 screenPoint);
    void pointerMove(glm::vec2 screenPoint);
    void pointerUp(glm::vec2 screenPoint);
    // Ends the touch without a click (the app lost focus, say).
    void cancel();

    bool isPointerDown() const { return down_; }
    bool isDragging() const { return dragging_; }
    glm::vec2 pointerPosition() const { return last_; }
    // The mouse wheel over a point: the scroll list under it moves; false when there is none.
    bool wheel(glm::vec2 screen, float notches);
    static constexpr float kWheelStep = 90.0f;  // layout units a notch
    GameObject* pressedObject() const;
    GameObject* dragObject() const;

    // Mouse events from SDL (touches arrive as mouse events too), mapped through
    // the renderer's letterbox onto the canvas and turned y up. True when used.
    bool handleSdlEvent(const SDL_Event& e, const Renderer& renderer);

private:
    struct Target {
        GameObject* obj = nullptr;
        std::weak_ptr<void> alive;
        GameObject* get() const { return obj && !alive.expired() ? obj : nullptr; }
    };
    PointerEventData eventData(glm::vec2 p) const;

    bool down_ = false;
    bool dragging_ = false;
    bool clickCancelled_ = false;
    glm::vec2 pressPos_{0, 0}, last_{0, 0}, delta_{0, 0};
    double pressTime_ = 0;
    Target press_, drag_, hit_;
    EventSystem* previous_ = nullptr;
};

}  // namespace engine
