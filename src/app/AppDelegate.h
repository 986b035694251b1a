#pragma once

union SDL_Event;
namespace engine {
class Renderer;
}
class App;

// What runs inside the application loop: the game, or the test screen.
class AppDelegate {
public:
    virtual ~AppDelegate() = default;
    // Called once after the window exists. Returning false ends the run with an error.
    virtual bool start(App&) { return true; }
    // Fixed 60 Hz steps.
    virtual void fixedUpdate(float dt) = 0;
    virtual void render(engine::Renderer& renderer) = 0;
    virtual void handleEvent(const SDL_Event&) {}
    // Application lifecycle: minimised (or sent to the background on a phone), restored, closing.
    virtual void onBackground() {}
    virtual void onForeground() {}
    virtual void onQuit() {}
    // Returning true stops the loop after the current frame (a script that ended).
    virtual bool wantsQuit() const { return false; }
    virtual int exitCode() const { return 0; }
};
