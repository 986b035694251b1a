#pragma once
#include <memory>

#include "app/AppDelegate.h"
#include "app/ZorvGameHost.h"
#include "player/PlayerConfigContext.h"
#include "frame/pages/SaveNotices.h"

namespace engine {
class AudioSystem;
class Engine;
class GameObject;
class LocalAnalytics;
}  // namespace engine

// The game: boots the engine, loads the "Main" scene (whose main screen page runs
// the start sequence), feeds it time, draws it, and hands it the application
// lifecycle. Touches reach the UI through the app's event system.
//
// All of the game's wiring happens in start() (and is undone by the destructor): the
// player's store, the configuration's view of the player, the game host that answers
// the lower layers, the text localiser, analytics and the procedural pictures. Nothing
// else installs a store, a context or a host.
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

private:
    void wire(App& app);
    void unwire();

    App* app_ = nullptr;
    ZorvGameHost host_;
    PlayerConfigContext playerContext_;
    bool wired_ = false;
    std::unique_ptr<engine::Engine> engine_;
    // Outlives the scene (unwire takes the engine down first): the scene's own clean-up
    // may still stop its sounds.
    std::unique_ptr<engine::AudioSystem> audio_;
    std::shared_ptr<engine::LocalAnalytics> analytics_;
    engine::GameObject* main_ = nullptr;
    SaveNotices saveNotices_;
    engine::GameObject* fps_ = nullptr;
};
