#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/AppDelegate.h"
#include "engine/render/Picture.h"
#include "support/TempDir.h"

namespace testsupport {

// Boots the game headless in this process (temporary data folder, fixed 1/60 s
// steps, seeded random) and plays it with the script commands of ./play --script.
class GameHarness {
public:
    struct Options {
        int width = 720, height = 1280;  // the simulated screen
        uint64_t seed = 1;
        // The game to boot; the executable's own game when empty.
        std::function<std::unique_ptr<AppDelegate>()> makeGame;
        // An existing data folder (a second boot of the same player); a fresh one when empty.
        std::string dataDir = {};
        // Another packaged content folder; the build's assets when empty.
        std::string assetsDir = {};
        // Frames drawn during waits: every n-th (the last frame of every command run is
        // always drawn, so screenshots and pixel checks see the current state).
        int drawInterval = 12;
        // The developer entry of --timed-level.
        bool timedLevel = false;
        // The tutorial runs for a new player as in the game; off, the game plays as if it
        // did not exist (its overlay is removed before the first frame).
        bool tutorial = false;
    };

    GameHarness() : GameHarness(Options{}) {}
    explicit GameHarness(Options options);
    ~GameHarness();

    bool started() const { return started_; }
    App& app() { return *app_; }
    AppDelegate& game() { return *game_; }
    template <class T>
    T* gameAs() {
        return dynamic_cast<T*>(game_.get());
    }
    std::string dataDir() const { return dataDir_; }

    // Runs script lines to their end; false (with error()) when one fails.
    bool run(const std::string& commands);
    bool tap(const std::string& target) { return run("tap " + target); }
    bool drag(const std::string& from, const std::string& to, float seconds = 0.25f) {
        return run("drag " + from + " " + to + " " + std::to_string(seconds));
    }
    bool wait(float seconds) { return run("wait " + std::to_string(seconds)); }
    // Plain frames.
    void frames(int n);
    // Writes the current frame to build/<preset>/test-artifacts/<name>.png and returns the path.
    std::string screenshot(const std::string& name);
    // The frame as it stands.
    engine::Picture picture();
    const std::string& error() const { return error_; }

private:
    TempDir data_{"harness"};
    std::string dataDir_;
    std::unique_ptr<App> app_;
    std::unique_ptr<AppDelegate> game_;
    bool started_ = false;
    int drawInterval_ = 1;
    std::string error_;
};

}  // namespace testsupport
