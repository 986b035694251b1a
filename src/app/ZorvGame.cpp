#include "app/ZorvGame.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/App.h"
#include "app/DesktopKeys.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "config/ConfigContext.h"
#include "config/NewShootDefines.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/LocalAnalytics.h"
#include "engine/platform/Log.h"
#include "engine/scene3d/Render3D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "frame/widgets/FrameSprites.h"
#include "frame/host/GameHost.h"
#include "frame/text/GameText.h"
#include "frame/widgets/ShowFPSLogic.h"
#include "frame/pages/UIManager.h"
#include "guide/GuideMnger.h"
#include "engine/time/Scheduler.h"
#include "main/board/MainUI.h"
#include "player/PlayerStore.h"
#include "services/ZorvStatistics.h"

ZorvGame::ZorvGame() : engine_(std::make_unique<engine::Engine>()) {}

ZorvGame::~ZorvGame() { unwire(); }

void ZorvGame::wire(App& app) {
    // The player record and the on-device rules keep their values in the app's store.
    PlayerStore::attach(&app.store());
    ConfigContext::install(&playerContext_);
    // The remote configuration is kept in the same store, for the next start.
    playerContext_.attachStore(&app.store());
    GameHost::install(&host_);
    FrameSprites::registerAll();
    engine::Text::setLocaliser([](const std::string& key) { return GameText::getText(key); });
    analytics_ = std::make_shared<engine::LocalAnalytics>();
    ZorvStatistics::setProvider(analytics_);
    wired_ = true;
}

void ZorvGame::unwire() {
    if (ZorvStatistics::provider() == analytics_.get()) ZorvStatistics::setProvider(nullptr);
    engine::Text::setLocaliser(nullptr);
    if (!wired_) return;
    wired_ = false;
    // The scene goes before the store and the host it reads, and while the sound players
    // still exist: what it destroys may stop a sound it started (a level left mid-walk
    // stops its loop).
    engine_.reset();
    audio_.reset();
    GameHost::install(nullptr);
    ConfigContext::install(nullptr);
    playerContext_.attachStore(nullptr);
    PlayerStore::attach(nullptr);
}

bool ZorvGame::start(App& app) {
    app_ = &app;
    wire(app);

    audio_ = std::make_unique<engine::AudioSystem>();
    audio_->attachTo(*engine_);
    // The screen's shape is known before the main scene comes up: its pages' Init reads it
    // (the top bars move down on a notched screen).
    engine::UI::setScreenSize({float(app.renderer().canvasWidth()), float(app.renderer().canvasHeight())});
    main_ = engine::Prefab::Instantiate("UI/Main");
    if (!main_) {
        engine::Log::error("the main scene could not be loaded");
        return false;
    }
    // Broken packaged content would play wrong (every gun free): stop instead.
    if (!NewShootDefines::m_isInitConfig) {
        const std::string message = "the game's content is broken: " + NewShootDefines::loadFault;
        engine::Log::error(message);
        std::fprintf(stderr, "%s\n", message.c_str());
        return false;
    }
    // Place every rectangle before the first Start, so that components remembering where
    // they sit (the currency bursts' start point, say) read their laid-out place.
    engine::UI::layout();
    // Developer entry: the timed level over the main screen, once its start sequence has run.
    // A new player's tutorial would point at the board under it, hold every touch and keep
    // the level's clock still, so this entry skips the tutorial.
    if (app.options().timedLevel)
        engine::Scheduler::main().delay(
            1.0f,
            [] {
                UIManager::_Instance().OpenUI("ShootLevelPage");
                GuideMnger& guide = GuideMnger::_Instance();
                if (guide.isInGuide()) guide.forceFinishAllGuide();
                guide.hideGuideUI();
                if (engine::GameObject* overlay = engine::GameObject::FindGlobal("GuideMaskUI")) overlay->SetActive(false);
            },
            main_->lifetime());
    const char* fps = std::getenv("ZORV_SHOW_FPS");
    if (fps && std::strcmp(fps, "1") == 0) toggleFps();
    return true;
}

void ZorvGame::fixedUpdate(float dt) {
    engine_->tick(dt);
    if (app_) saveNotices_.update(app_->store(), dt);
}

// The free 3D views first, then every canvas in sort order with the views in canvas order between them.
void ZorvGame::render(engine::Renderer& renderer) {
    engine::render3D(renderer, static_cast<const engine::Scene*>(nullptr));
    engine::UI::render(renderer);
}

void ZorvGame::handleEvent(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && e.key.repeat == 0) toggleFps();
    if (app_) DesktopKeys::handle(e, app_->eventSystem());
}

void ZorvGame::toggleFps() {
    if (fps_) {
        engine::GameObject::Destroy(fps_);
        fps_ = nullptr;
        return;
    }
    // On the canvas drawn last, over every page and toast.
    std::vector<engine::Canvas*> canvases = engine::Canvas::ordered();
    if (canvases.empty()) return;
    engine::GameObject* layer = &canvases.back()->gameObject();
    fps_ = engine::GameObject::CreateUI("ShowFPS", layer);
    if (auto* rt = fps_->rectTransform()) {
        rt->setAnchors({0, 0}, {1, 1});  // the whole screen, so the read-out sits in screen terms
        rt->setSizeDelta(0, 0);
        rt->setAnchoredPosition(0, 0);
    }
    fps_->SetAsLastSibling();
    fps_->AddComponent<ShowFPSLogic>();
}

void ZorvGame::onBackground() {
    if (MainUI* m = MainUI::instance()) m->OnApplicationPause(true);
}

void ZorvGame::onForeground() {
    if (MainUI* m = MainUI::instance()) m->OnApplicationPause(false);
}

void ZorvGame::onQuit() {
    if (MainUI* m = MainUI::instance()) m->OnApplicationQuit();
}
