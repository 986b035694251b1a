#include "app/App.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>

#include "engine/platform/Log.h"
#include "engine/platform/MainQueue.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Random.h"

App::App(CommandLine options) : options_(std::move(options)) {}

App::~App() {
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
        events_.handleSdlEvent(e, renderer_);
        delegate.handleEvent(e);
    }
}

void App::background() {
    if (delegate_ && !inBackground_) enterBackground(*delegate_);
}

void App::foreground() {
    if (delegate_ && inBackground_) {
        inBackground_ = false;
        delegate_->onForeground();
    }
}

ScriptPlayer& App::startScript() {
    if (!script_) script_ = std::make_unique<ScriptPlayer>();
    return *script_;
}

void App::enterBackground(AppDelegate& delegate) {
    inBackground_ = true;
    delegate.onBackground();
    store_->backup();  // the game may not come back from the background
}

void App::step(AppDelegate& delegate) {
    delegate.fixedUpdate(kStep);
    store_->tick(kStep);
    scriptElapsed_ += kStep;
}

int App::run(AppDelegate& delegate) {
    if (!begin(delegate)) return 1;
    while (frame()) {
    }
    return end();
}

bool App::begin(AppDelegate& delegate) {
    delegate_ = &delegate;
    if (!init()) return false;
    if (!options_.script.empty() && !startScript().loadFile(options_.script)) {
        std::fprintf(stderr, "%s\n", script_->error().c_str());
        return false;
    }
    if (!delegate.start(*this)) return false;
    lastCounter_ = SDL_GetPerformanceCounter();
    accumulator_ = 0;
    return true;
}

bool App::frame() {
    AppDelegate& delegate = *delegate_;
    const bool headless = options_.headless;
    if (quitRequested_) return false;
    pollEvents(delegate);
    if (quitRequested_) return false;
    engine::MainQueue::main().pump();  // results of background work, on this thread

    if (script_) {
        script_->update(*this, scriptElapsed_);
        scriptElapsed_ = 0;
        if (script_->failed()) {
            std::fprintf(stderr, "%s\n", script_->error().c_str());
            exitOverride_ = 1;
            return false;
        }
    }

    if (headless) {
        step(delegate);
    } else {
        Uint64 now = SDL_GetPerformanceCounter();
        float frameTime = std::min(float((now - lastCounter_) / double(SDL_GetPerformanceFrequency())), kMaxFrameTime);
        lastCounter_ = now;
        accumulator_ += frameTime;
        while (accumulator_ >= kStep) {
            step(delegate);
            accumulator_ -= kStep;
        }
    }

    const bool draw = !headless || drawInterval_ <= 1 || frames_ % drawInterval_ == 0 || !pendingShots_.empty() ||
                      (script_ && script_->done()) || (options_.frames >= 0 && frames_ + 1 >= options_.frames);
    if (draw) {
        renderer_.beginFrame(engine::Color::black());
        delegate.render(renderer_);
        renderer_.endFrame();
    }
    ++frames_;
    for (const std::string& shot : pendingShots_)
        if (!renderer_.savePng(shot)) exitOverride_ = 1;
    pendingShots_.clear();

    if (delegate.wantsQuit() || quitRequested_) return false;
    if (options_.frames >= 0 && frames_ >= options_.frames) return false;
    // A finished script ends a headless run; in a window the player carries on.
    if (headless && script_ && script_->done() && !options_.script.empty()) return false;
    if (!headless && inBackground_) SDL_Delay(50);  // nothing to show while minimised
    else if (!headless) SDL_Delay(1);
    return true;
}

int App::end() {
    AppDelegate& delegate = *delegate_;
    if (!options_.screenshot.empty() && !renderer_.savePng(options_.screenshot)) return 1;
    delegate.onQuit();
    store_->backup();
    if (exitOverride_) return exitOverride_;
    return delegate.exitCode();
}
