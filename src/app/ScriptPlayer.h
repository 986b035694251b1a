#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class EventSystem;
}

// What a script drives: the pointer, pictures of the screen, the app lifecycle.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual engine::EventSystem* events() = 0;
    // Writes the frame being made now, once it is drawn.
    virtual void screenshot(const std::string& path) = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
    virtual void quit() = 0;
    // Moves the wall clock on (or back); by default a fake clock is put in place for it.
    virtual void moveClock(int64_t seconds);
};

// Replays a script of player actions, one command a line:
//   wait SECONDS              game time
//   tap TARGET                TARGET: an object's name or path (its centre), or X,Y on the
//   press TARGET              720 x 1280 reference canvas with y downwards
//   release [TARGET]
//   drag FROM TO [SECONDS]
//   move TO [SECONDS]         moves a finger that is down (after press) without lifting it,
//                             over SECONDS (default at once): hold fire and track a target
//   screenshot FILE
//   background | foreground
//   clock +SECONDS | -SECONDS moves the wall clock on or back (a fake clock is put in place)
//   quit
// Blank lines and lines starting with '#' are skipped. An unknown command, a bad
// argument or an object that cannot be found stops the script with an error
// naming the line.
class ScriptPlayer {
public:
    struct Command {
        int line = 0;
        std::string verb;
        std::vector<std::string> args;
    };

    // False with error() set when a line cannot be read.
    bool parse(const std::string& text, const std::string& label = "script");
    bool loadFile(const std::string& path);
    // Appends commands (for tests that act step by step).
    bool append(const std::string& text);

    // Runs what is due, once per frame before the updates; elapsed is the game
    // time since the previous call.
    void update(ScriptHost& host, float elapsed);

    bool done() const { return next_ >= commands_.size() && !busy() && !failed_; }
    bool failed() const { return failed_; }
    bool quitRequested() const { return quit_; }
    const std::string& error() const { return error_; }
    const std::vector<Command>& commands() const { return commands_; }

    // The screen point (y up) of a target, using the root canvas scale; false when missing.
    static bool resolveTarget(const std::string& target, glm::vec2& out, std::string& why);

private:
    bool busy() const { return waiting_ > 0 || tapUp_ || dragging_; }
    bool fail(const Command& c, const std::string& message);
    bool execute(ScriptHost& host, const Command& c);

    std::string label_ = "script";
    std::vector<Command> commands_;
    size_t next_ = 0;
    bool failed_ = false;
    bool quit_ = false;
    std::string error_;
    float waiting_ = 0;
    bool tapUp_ = false;
    glm::vec2 tapPoint_{0, 0};
    bool dragging_ = false;
    glm::vec2 dragFrom_{0, 0}, dragTo_{0, 0};
    float dragTime_ = 0, dragDuration_ = 0;
    bool liftAfterDrag_ = true;  // false for move: the finger stays down
};
