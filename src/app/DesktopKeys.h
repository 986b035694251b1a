#pragma once

union SDL_Event;
namespace engine {
class EventSystem;
class GameObject;
}

// The desktop's keys and mouse buttons that a phone has no finger for: Esc and the mouse's
// back button close the top pop-up page, or pause a shooting round when none is open.
// Both work as a tap on the page's own close or pause button, so the page reacts as it
// does to a finger; a pop-up without a close button waits for its answer.
class DesktopKeys {
public:
    // True when the event was one of ours and was acted on.
    static bool handle(const SDL_Event& e, engine::EventSystem& events);
    // What Esc does; false when there was nothing to close or pause.
    static bool back(engine::EventSystem& events);
    // The open pop-up page drawn over every other one; null when none.
    static engine::GameObject* topPopUp();
};
