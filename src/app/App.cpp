#include "app/App.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdio>

#include "engine/platform/Log.h"
#include "engine/platform/MainQueue.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Random.h"
#include "engine/time/Time.h"
#include "frame/core/WriteLog.h"

App::App(CommandLine options) : options_(std::move(options)) {}

App::~App() {
    store_.reset();
    renderer_.shutdown();
    if (sdlStarted_) {
        IMG_Quit();
        SDL_Quit();
    }
}

namespace {
engine::LogLevel levelNamed(const std::string& name, engine::LogLevel fallback) {
    if (name == "debug") return engine::LogLevel::Debug;
    if (name == "info") return engine::LogLevel::Info;
    if (name == "warn") return engine::LogLevel::Warn;
    if (name == "error") return engine::LogLevel::Error;
    return fallback;
}

bool hasDisplay() {
    if (SDL_getenv("SDL_VIDEODRIVER")) return true;  // the caller chose a driver
    const char* x = SDL_getenv("DISPLAY");
    const char* wl = SDL_getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}
}  // namespace

bool App::init() {
    if (options_.headless) {
        // No display needed: events still flow, drawing goes to an offscreen surface.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (!SDL_getenv("SDL_AUDIODRIVER")) SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    } else if (!hasDisplay()) {
        std::fprintf(stderr, "zorvgun: no display to open a window on (DISPLAY is not set); "
                             "run with --headless to play without one\n");
        return false;
    }
    engine::Log::setConsoleLevel(levelNamed(options_.logLevel, engine::LogLevel::Warn));
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "zorvgun: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    IMG_Init(IMG_INIT_PNG);
    if (!options_.dataDir.empty()) engine::Paths::setDataDir(options_.dataDir);
    if (options_.seed) engine::Random::setMasterSeed(*options_.seed);
    // The log file of this run, in the data folder.
    WriteLog::console().startFile(levelNamed(options_.logLevel, engine::LogLevel::Info));
    engine::Log::info(CommandLine::versionText() + " starting, content from " + engine::Paths::assetsDir() +
                      ", data in " + engine::Paths::dataDir());
    store_ = std::make_unique<engine::KeyValueStore>(engine::Paths::dataDir());
    engine::RendererOptions ro;
    ro.headless = options_.headless;
    ro.windowWidth = options_.width;
    ro.windowHeight = options_.height;
    if (!options_.headless) {
        if (!options_.sizeGiven) {
            WindowPlacement place = WindowPlacement::load(engine::Paths::dataDir());
            ro.windowWidth = place.width;
            ro.windowHeight = place.height;
            ro.windowPosition = place.position;
            ro.maximised = place.maximised;
        }
        ro.fullscreen = options_.fullscreen;
        ro.iconPath = engine::Paths::asset("Icons/zorvgun-64.png");
    }
    if (!renderer_.init(ro)) return false;
    if (!options_.headless) rememberPlacement();
    return true;
}

void App::rememberPlacement() {
    SDL_Window* w = renderer_.window();
    if (!w) return;
    const Uint32 flags = SDL_GetWindowFlags(w);
    placement_.maximised = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    // Only a normal window's size and place are worth coming back to.
    if (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) return;
    int x = 0, y = 0;
    SDL_GetWindowSize(w, &placement_.width, &placement_.height);
    SDL_GetWindowPosition(w, &x, &y);
    placement_.position = std::make_pair(x, y);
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
                if ((e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) &&
                    !inBackground_) {
                    enterBackground(delegate);
                } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED ||
                            e.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
                            e.window.event == SDL_WINDOWEVENT_SHOWN) &&
                           inBackground_) {
                    inBackground_ = false;
                    delegate.onForeground();
                }
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                    renderer_.invalidateWindow();
                if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_MAXIMIZED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                    rememberPlacement();
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat == 0 &&
                    (e.key.keysym.sym == SDLK_F11 ||
                     (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0)))
                    renderer_.setFullscreen(!renderer_.fullscreen());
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

    const bool headlessDraw = drawInterval_ <= 1 || frames_ % drawInterval_ == 0 || !pendingShots_.empty() ||
                      (script_ && script_->done()) || (options_.frames >= 0 && frames_ + 1 >= options_.frames);
    // Nothing to show while minimised; the updates above still run.
    const bool draw = headless ? headlessDraw : !inBackground_ || !pendingShots_.empty();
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
    if (!headless) {
        pace();
        reportFrames();
    }
    return true;
}

void App::reportFrames() {
    const auto now = std::chrono::steady_clock::now();
    if (reportedAt_.time_since_epoch().count() == 0) reportedAt_ = now;
    if (now - reportedAt_ < std::chrono::seconds(10)) return;
    reportedAt_ = now;
    engine::Log::debug("frames: " + std::to_string(frames_) + " looped, " + std::to_string(renderer_.framesDrawn()) +
                       " drawn, " + std::to_string(renderer_.framesRepeated()) + " repeats skipped, " +
                       std::to_string(renderer_.rowsUploaded()) + " rows sent to the window, " + std::to_string(renderer_.pixelsDrawn() / std::max(1L, renderer_.framesDrawn())) + " pixels redrawn a frame");
}

void App::pace() {
    using clock = std::chrono::steady_clock;
    const auto now = clock::now();
    if (inBackground_) {
        // A few wake-ups a second keep the game's timers going at almost no cost.
        nextFrame_ = now + std::chrono::milliseconds(kBackgroundWakeMs);
    } else {
        const int fps = std::clamp(engine::Time::targetFrameRate() > 0 ? engine::Time::targetFrameRate() : 60, 1, 1000);
        const auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
        // With vsync the present waits for the display; wake a little early so it sets the beat.
        const auto early = renderer_.vsync() ? std::chrono::milliseconds(3) : std::chrono::milliseconds(0);
        if (nextFrame_.time_since_epoch().count() == 0 || now - nextFrame_ > period) nextFrame_ = now;
        nextFrame_ += period;
        if (nextFrame_ - early <= now) return;
        std::this_thread::sleep_until(nextFrame_ - early);
        return;
    }
    std::this_thread::sleep_until(nextFrame_);
}

int App::end() {
    AppDelegate& delegate = *delegate_;
    if (!options_.screenshot.empty() && !renderer_.savePng(options_.screenshot)) return 1;
    delegate.onQuit();
    store_->backup();
    if (renderer_.hasWindow() && !options_.sizeGiven && placement_.width > 0)
        WindowPlacement::save(engine::Paths::dataDir(), placement_);
    WriteLog::console().close();
    if (exitOverride_) return exitOverride_;
    return delegate.exitCode();
}
