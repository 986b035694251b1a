#pragma once
#include <functional>
#include <memory>

#include <glm/vec2.hpp>

#include "engine/ui/InputEvent.h"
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

    // Sees every finger and wheel input as it is made from outside (SDL, a script, a bot),
    // once per outer call: a press that first lifts a finger still down is one Down.
    // A recorder listens here; inputs made while a Mute is alive are not reported (taps that
    // the game makes itself in answer to a key, which a replay makes again from the key).
    using Observer = std::function<void(const InputEvent&)>;
    void setObserver(Observer observer) { observer_ = std::move(observer); }
    class Mute {
    public:
        explicit Mute(EventSystem& events) : events_(events) { ++events_.muted_; }
        ~Mute() { --events_.muted_; }
        Mute(const Mute&) = delete;
        Mute& operator=(const Mute&) = delete;

    private:
        EventSystem& events_;
    };
    // Plays a finger or wheel event (the other kinds are ignored); false when the wheel found no list.
    bool apply(const InputEvent& e);

private:
    // Reports an outer call to the observer; the guard keeps the inner calls quiet.
    struct Outer {
        Outer(EventSystem& s, const InputEvent& e);
        ~Outer() { --s_.depth_; }
        EventSystem& s_;
    };
    Observer observer_;
    int muted_ = 0;
    int depth_ = 0;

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
