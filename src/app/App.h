#pragma once
#include <chrono>
#include <memory>

#include <SDL_events.h>

#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/ScriptPlayer.h"
#include "app/SessionRecorder.h"
#include "app/SessionReplay.h"
#include "app/WindowPlacement.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class FakeClock;
}

// The window loop: fixed 60 Hz updates, a frame drawn at the engine's target frame
// rate (vsync where the window has it, an accurate sleep where not), nothing drawn
// while minimised, and the application lifecycle. Headless runs as fast as it can,
// one step a frame.
//
// Every step runs in the same order, which is what makes a session replayable: the
// main thread's queued work (with a replay's recorded network answers first), then the
// outside inputs (the wall clock's reading, SDL's finger, keys and trips to the
// background, then the script), then the game's update. Inputs are recorded (--record,
// or the data folder's recordings/) with the step's number as they are applied, and a
// replay (--replay) applies the recorded ones at the same steps instead.
class App : public ScriptHost {
public:
    static constexpr float kStep = 1.0f / 60.0f;
    // The longest real frame time fed to the updates; a stall does not replay seconds.
    static constexpr float kMaxFrameTime = 0.25f;
    // How often a minimised game wakes to run its timers.
    static constexpr int kBackgroundWakeMs = 100;

    explicit App(CommandLine options);
    ~App();

    // Runs until quit or --frames; returns the process exit status.
    int run(AppDelegate& delegate);
    // The same run in steps, for a harness that acts between frames:
    // begin() once (false: failed to start), frame() until it returns false, then end().
    bool begin(AppDelegate& delegate);
    bool frame();
    int end();

    // The pointer: SDL mouse and touch events and scripts go through it.
    engine::EventSystem& eventSystem() { return events_; }
    // The script given with --script, or one a harness feeds; null when none.
    ScriptPlayer* script() { return script_.get(); }
    ScriptPlayer& startScript();
    bool inBackground() const { return inBackground_; }

    // ScriptHost
    engine::EventSystem* events() override { return &events_; }
    void screenshot(const std::string& path) override { pendingShots_.push_back(path); }
    void background() override;
    void foreground() override;
    void quit() override { quitRequested_ = true; }
    void moveClock(int64_t seconds) override;

    engine::Renderer& renderer() { return renderer_; }
    // The player's saved values in the data folder; open from start() on.
    engine::KeyValueStore& store() { return *store_; }
    const CommandLine& options() const { return options_; }
    long frameCount() const { return frames_; }
    // Fixed steps run so far: the frame numbers of a recording.
    long stepCount() const { return steps_; }
    // The session being recorded, or null.
    SessionRecorder* recorder() { return recorder_.get(); }
    // The replay being played, or null.
    SessionReplay* replay() { return replay_.get(); }
    void requestQuit() { quitRequested_ = true; }
    // Headless only: draw every n-th frame (and always a frame that takes a screenshot or
    // ends a script). Long game-time waits in tests need updates, not pictures.
    void setHeadlessDrawInterval(int n) { drawInterval_ = n < 1 ? 1 : n; }

private:
    bool init();
    void pollEvents(AppDelegate& delegate);
    void step(AppDelegate& delegate);
    void enterBackground(AppDelegate& delegate);
    void leaveBackground(AppDelegate& delegate);
    bool startReplay();
    bool startRecording();
    // One polled SDL input, applied in a step (recorded as it goes).
    void applySdl(AppDelegate& delegate, const SDL_Event& e);
    // One recorded input, applied in a replay's step.
    void applyRecorded(AppDelegate& delegate, const engine::InputEvent& e);
    // Keys and other buttons reach the game here; the taps it makes in answer are its own.
    void handleKey(AppDelegate& delegate, const SDL_Event& e);
    void recordInput(const engine::InputEvent& e, bool marks);
    // The wall clock read once a step; the game sees the same second all through it.
    void sampleClock();
    void noteCanvas();
    // Waits for the next frame's time (window only).
    void pace();
    void rememberPlacement();
    // A debug line every few seconds: frames looped, drawn, skipped, rows uploaded.
    void reportFrames();

    CommandLine options_;
    engine::Renderer renderer_;
    engine::EventSystem events_;
    std::unique_ptr<ScriptPlayer> script_;
    std::vector<std::string> pendingShots_;
    float scriptElapsed_ = 0;
    int exitOverride_ = 0;
    AppDelegate* delegate_ = nullptr;
    unsigned long long lastCounter_ = 0;
    std::chrono::steady_clock::time_point nextFrame_{};
    WindowPlacement placement_;
    std::chrono::steady_clock::time_point reportedAt_{};
    float accumulator_ = 0;
    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<SessionRecorder> recorder_;
    std::unique_ptr<SessionReplay> replay_;
    std::shared_ptr<engine::FakeClock> sessionClock_;
    int64_t clockJump_ = 0;  // seconds the clock was moved by hand, on top of the wall clock
    std::vector<SDL_Event> polled_;  // inputs waiting for the next step
    std::string replayDir_;          // a folder made for the replay, removed at the end
    int canvasW_ = 0, canvasH_ = 0;  // the canvas as last recorded
    bool stopRun_ = false;
    long steps_ = 0;
    bool sdlStarted_ = false;
    bool quitRequested_ = false;
    bool inBackground_ = false;
    long frames_ = 0;
    int drawInterval_ = 1;
};
