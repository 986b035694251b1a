#pragma once
#include <memory>

#include "app/AppDelegate.h"

namespace engine {
class AudioSystem;
class Engine;
class GameObject;
class LocalAnalytics;
}  // namespace engine

// The game: boots the engine, loads the "Main" scene (whose main screen page runs
// the start sequence), feeds it time, draws it, and hands it the application
// lifecycle. Touches reach the UI through the app's event system.
class ZorvGame : public AppDelegate {
public:
    ZorvGame();
    ~ZorvGame() override;

    bool start(App& app) override;
    void fixedUpdate(float dt) override;
    void render(engine::Renderer& renderer) override;
    void handleEvent(const SDL_Event& e) override;
    void onBackground() override;
    void onForeground() override;
    void onQuit() override;

    engine::Engine& engine() { return *engine_; }
    engine::GameObject* mainRoot() const { return main_; }
    // The frame-rate read-out (F3 or ZORV_SHOW_FPS=1).
    void toggleFps();
    void wireRange();

private:
    App* app_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
    // After the engine: the sounds stop before the scene goes.
    std::unique_ptr<engine::AudioSystem> audio_;
    std::shared_ptr<engine::LocalAnalytics> analytics_;
    engine::GameObject* main_ = nullptr;
    engine::GameObject* fps_ = nullptr;
};
