#pragma once
#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

// One thing done to the game from outside, as a recording keeps it: the finger, a key,
// the app going to the background and back, the wall clock, the canvas changing shape.
// Points are screen pixels of the canvas, origin bottom-left, y up (as EventSystem takes them).
struct InputEvent {
    enum class Kind {
        Down,
        Move,
        Up,
        Cancel,      // the touch ended without a click (focus lost)
        Wheel,       // amount: notches, positive upwards
        Key,         // code and mods as SDL names them; pressed false on release
        Button,      // a mouse button other than the finger's (code: SDL button number)
        Background,
        Foreground,
        Clock,       // the wall clock reads `clock` from here on, `utcOffset` east of UTC
        Canvas,      // the canvas is now width x height
    };
    Kind kind = Kind::Down;
    glm::vec2 point{0, 0};
    float amount = 0;
    int code = 0;
    int mods = 0;
    bool pressed = true;
    int64_t clock = 0;
    int utcOffset = 0;
    int width = 0;
    int height = 0;

    static InputEvent pointer(Kind k, glm::vec2 p) {
        InputEvent e;
        e.kind = k;
        e.point = p;
        return e;
    }
    static InputEvent of(Kind k) {
        InputEvent e;
        e.kind = k;
        return e;
    }
    // Finger and wheel events go to the EventSystem; the others to the application.
    bool isPointer() const {
        return kind == Kind::Down || kind == Kind::Move || kind == Kind::Up || kind == Kind::Cancel ||
               kind == Kind::Wheel;
    }
};

}  // namespace engine
