#pragma once
#include <memory>

#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Renderer.h"

// The window loop: fixed 60 Hz updates, rendering as the display allows, and
// the application lifecycle. Headless runs as fast as it can, one step a frame.
class App {
public:
    static constexpr float kStep = 1.0f / 60.0f;
    // The longest real frame time fed to the updates; a stall does not replay seconds.
    static constexpr float kMaxFrameTime = 0.25f;

    explicit App(CommandLine options);
    ~App();

    // Runs until quit or --frames; returns the process exit status.
    int run(AppDelegate& delegate);

    engine::Renderer& renderer() { return renderer_; }
    // The player's saved values in the data folder; open from start() on.
    engine::KeyValueStore& store() { return *store_; }
    const CommandLine& options() const { return options_; }
    long frameCount() const { return frames_; }
    void requestQuit() { quitRequested_ = true; }

private:
    bool init();
    void pollEvents(AppDelegate& delegate);
    void step(AppDelegate& delegate);
    void enterBackground(AppDelegate& delegate);

    CommandLine options_;
    engine::Renderer renderer_;
    std::unique_ptr<engine::KeyValueStore> store_;
    bool sdlStarted_ = false;
    bool quitRequested_ = false;
    bool inBackground_ = false;
    long frames_ = 0;
};
