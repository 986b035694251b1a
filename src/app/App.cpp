#include "app/App.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/platform/MainQueue.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Random.h"
#include "frame/ZorvUtils.h"
#include "player/PlayerConfigContext.h"
#include "player/PlayerDataModel.h"
#include "player/PlayerStore.h"

App::App(CommandLine options) : options_(std::move(options)) {}

App::~App() {
    PlayerStore::attach(nullptr);
    store_.reset();
    renderer_.shutdown();
    if (sdlStarted_) {
        IMG_Quit();
        SDL_Quit();
    }
}

bool App::init() {
    if (options_.headless) {
        // No display needed: events still flow, drawing goes to an offscreen surface.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (!SDL_getenv("SDL_AUDIODRIVER")) SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        engine::Log::error(std::string("SDL_Init failed: ") + SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    IMG_Init(IMG_INIT_PNG);
    if (!options_.dataDir.empty()) engine::Paths::setDataDir(options_.dataDir);
    if (options_.seed) engine::Random::setMasterSeed(*options_.seed);
    store_ = std::make_unique<engine::KeyValueStore>(engine::Paths::dataDir());
    // The player record and the on-device rules keep their values in this store.
    PlayerStore::attach(store_.get());
    static PlayerConfigContext playerContext;
    ConfigContext::install(&playerContext);
    ZorvUtils::setNewPlayerQuery([] { return PlayerDataModel::_Instance().IsNew(); });
    engine::RendererOptions ro;
    ro.headless = options_.headless;
    ro.windowWidth = options_.width;
    ro.windowHeight = options_.height;
    return renderer_.init(ro);
}

void App::pollEvents(AppDelegate& delegate) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quitRequested_ = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                if (!inBackground_) enterBackground(delegate);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (inBackground_) {
                    inBackground_ = false;
                    delegate.onForeground();
                }
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !inBackground_) {
                    enterBackground(delegate);
                } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED ||
                            e.window.event == SDL_WINDOWEVENT_MAXIMIZED) &&
                           inBackground_) {
                    inBackground_ = false;
                    delegate.onForeground();
                }
                break;
            default:
                break;
        }
        delegate.handleEvent(e);
    }
}

void App::enterBackground(AppDelegate& delegate) {
    inBackground_ = true;
    delegate.onBackground();
    store_->backup();  // the game may not come back from the background
}

void App::step(AppDelegate& delegate) {
    delegate.fixedUpdate(kStep);
    store_->tick(kStep);
}

int App::run(AppDelegate& delegate) {
    if (!init()) return 1;
    if (!delegate.start(*this)) return 1;

    const bool headless = options_.headless;
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = double(SDL_GetPerformanceFrequency());
    float accumulator = 0;

    while (!quitRequested_) {
        pollEvents(delegate);
        if (quitRequested_) break;
        engine::MainQueue::main().pump();  // results of background work, on this thread

        if (headless) {
            step(delegate);
        } else {
            Uint64 now = SDL_GetPerformanceCounter();
            float frameTime = std::min(float((now - last) / freq), kMaxFrameTime);
            last = now;
            accumulator += frameTime;
            while (accumulator >= kStep) {
                step(delegate);
                accumulator -= kStep;
            }
        }

        renderer_.beginFrame(engine::Color::black());
        delegate.render(renderer_);
        renderer_.endFrame();
        ++frames_;

        if (delegate.wantsQuit()) break;
        if (options_.frames >= 0 && frames_ >= options_.frames) break;
        if (!headless && inBackground_) SDL_Delay(50);  // nothing to show while minimised
        else if (!headless) SDL_Delay(1);
    }

    if (!options_.screenshot.empty() && !renderer_.savePng(options_.screenshot)) return 1;
    delegate.onQuit();
    store_->backup();
    return delegate.exitCode();
}
