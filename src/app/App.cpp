/*
 * Runs a game session from startup to exit status: opens SDL, the save store and the renderer,
 * then turns real time into fixed steps and feeds each step its inputs. begin() comes first,
 * frame() repeats until it returns false, and end() closes the session; run() chains the three.
 * Polled SDL inputs wait in polled_ until a step applies them, while a replay takes its inputs
 * from the recording at the same point of the step. steps_ is the frame number that recorder and
 * replay share. stopRun_ and quitRequested_ end the loop, and exitOverride_ carries a failure
 * through to the exit status.
 */
#include "app/App.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <thread>

#include "app/BuildStamp.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Settings.h"
#include "engine/ui/UI.h"
#include "services/HttpDefine.h"
#include "services/DesktopAdsProvider.h"

#include "engine/platform/Log.h"
#include "engine/platform/MainQueue.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Random.h"
#include "engine/time/Time.h"
#include "frame/core/WriteLog.h"

App::App(CommandLine options) : options_(std::move(options)) {}

// The order matters. The recorder and replay go before the store, the store is closed before its
// temporary folder is deleted, and the renderer gives up its SDL resources before SDL_Quit.
App::~App() {
    recorder_.reset();
    replay_.reset();
    // The current clock is cleared only while it is still this session's, so a clock that other
    // code installed later stays in place.
    if (sessionClock_ && &engine::Clock::current() == sessionClock_.get()) engine::Clock::setCurrent(nullptr);
    store_.reset();
    if (!replayDir_.empty()) {
        // The error_code overload reports a failed removal through ec, so nothing is thrown out of
        // the destructor.
        std::error_code ec;
        std::filesystem::remove_all(replayDir_, ec);
    }
    renderer_.shutdown();
    if (sdlStarted_) {
        IMG_Quit();
        SDL_Quit();
    }
}

namespace {
// An unknown or empty name gives the fallback, so one option can mean different levels: without a
// usable name, init() picks Warn for the console and Info for the log file.
engine::LogLevel levelNamed(const std::string& name, engine::LogLevel fallback) {
    if (name == "debug") return engine::LogLevel::Debug;
    if (name == "info") return engine::LogLevel::Info;
    if (name == "warn") return engine::LogLevel::Warn;
    if (name == "error") return engine::LogLevel::Error;
    return fallback;
}

// A display variable that is set but empty counts as no display: DISPLAY="" with WAYLAND_DISPLAY
// unset gives false.
bool hasDisplay() {
    if (SDL_getenv("SDL_VIDEODRIVER")) return true;  // the caller chose a driver
    const char* x = SDL_getenv("DISPLAY");
    const char* wl = SDL_getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}
}  // namespace

// The order is load-bearing: the data folder must be settled before the log file and the store
// open in it, and both the store and the renderer must exist before startRecording() reads the
// save and the canvas size. False makes begin() fail.
bool App::init() {
    if (options_.headless) {
        // No display needed: events still flow, drawing goes to an offscreen surface.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        // An audio driver already named in the environment is kept; the dummy one only fills the
        // gap.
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
    // Set as soon as SDL is up, so the destructor shuts it down even when a later part of init()
    // fails.
    sdlStarted_ = true;
    IMG_Init(IMG_INIT_PNG);
    if (!options_.replay.empty()) {
        if (!startReplay()) return false;
    } else if (!options_.dataDir.empty()) {
        engine::Paths::setDataDir(options_.dataDir);
    }
    // This has to come before startRecording(), which writes the master seed into the recording's
    // header.
    if (options_.seed) engine::Random::setMasterSeed(*options_.seed);
    // The log file of this run, in the data folder.
    WriteLog::console().startFile(levelNamed(options_.logLevel, engine::LogLevel::Info));
    engine::Log::info(CommandLine::versionText() + " starting, content from " + engine::Paths::assetsDir() +
                      ", data in " + engine::Paths::dataDir());
    store_ = std::make_unique<engine::KeyValueStore>(engine::Paths::dataDir());
    if (replay_) {
        // The recorded save goes into the store before the game starts, so the first step sees the
        // values the recorded session began with.
        engine::Recording::restore(*store_, replay_->recording().startSave);
        // What the save tells the player comes from the recording, not from this folder.
        store_->takeNotices();
        for (const auto& n : replay_->recording().header.notices) store_->postNotice(n);
        // A recording's filter answers true and copies each notice to the recorder; this one
        // answers false, because during a replay the notices come from noticesAt() in step().
        store_->setNoticeFilter([](const engine::KeyValueStore::Notice&) { return false; });
    }
    engine::RendererOptions ro;
    ro.headless = options_.headless;
    ro.windowWidth = options_.width;
    ro.windowHeight = options_.height;
    if (replay_) {
        // The recorded canvas, in a window of its shape (or the size asked for).
        const auto& h = replay_->recording().header;
        // A headless replay takes the recorded canvas size even if a size was given; a windowed
        // one keeps a given size, and otherwise derives the height from its width.
        if (options_.headless || !options_.sizeGiven) {
            ro.windowWidth = options_.headless ? h.canvasWidth : options_.width;
            // Multiplying as double before dividing keeps the ratio exact enough to round: a 1080
            // by 1920 canvas in a window 540 wide gives 540 * 1920 / 1080 = 960.
            ro.windowHeight = int(std::lround(double(ro.windowWidth) * h.canvasHeight / h.canvasWidth));
        }
    }
    if (!options_.headless) {
        // The placement saved by an earlier run applies only when no size was asked for and no
        // recording dictates the shape.
        if (!options_.sizeGiven && !replay_) {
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
    // Pins the canvas height to the recorded one, since the game's layout depends on the canvas
    // and must match the session being replayed.
    if (replay_) renderer_.setFixedCanvasHeight(replay_->recording().header.canvasHeight);
    if (!options_.headless && !replay_) rememberPlacement();
    // The baseline for noteCanvas(): the recording's header holds this same size, so only a later
    // change needs an input of its own.
    canvasW_ = renderer_.canvasWidth();
    canvasH_ = renderer_.canvasHeight();
    if (replay_) {
        replay_->begin();
        // Nothing is looked at until the end: a headless replay draws its last frame only
        // (the game lays itself out every step, so drawing changes nothing it plays).
        if (options_.headless) drawInterval_ = std::numeric_limits<int>::max();
    } else if (!options_.record.empty() || options_.recordSessions) {
        // Failing to record is fatal only when a recording was asked for by path. An automatic
        // session recording that cannot start leaves recorder_ null and the game runs on.
        if (!startRecording() && !options_.record.empty()) return false;
    }
    return true;
}

namespace {
// Settings that steer play: a replay needs their effect, never their values (hosts may carry passwords).
const char* const kHostSettings[] = {engine::Settings::kRemoteConfigHost, HttpDefine::kGameServerHost};

// Local time as eight date digits, a dash and six time digits: 15 characters and the terminator,
// well within buf.
std::string startStamp() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}
}  // namespace

// Runs before the store is opened, because it chooses the data folder. A recording that cannot be
// loaded or is refused sets exit status 4; trouble with the folder leaves exitOverride_ at 0, so
// run() returns 1.
bool App::startReplay() {
    replay_ = std::make_unique<SessionReplay>();
    std::string error;
    if (!replay_->load(options_.replay, error)) {
        std::fprintf(stderr, "zorvgun: %s\n", error.c_str());
        exitOverride_ = 4;
        return false;
    }
    // An empty string means the recording is accepted. Game version and content hash can refuse
    // it, while a note about the build id is only printed and the replay goes on.
    const std::string refusal =
        replay_->refusal(CommandLine::versionText(), BuildStamp::contentHash(engine::Paths::assetsDir()));
    if (!refusal.empty()) {
        std::fprintf(stderr, "zorvgun: %s\n", refusal.c_str());
        exitOverride_ = 4;
        return false;
    }
    if (std::string note = replay_->buildNote(BuildStamp::buildId()); !note.empty())
        std::fprintf(stderr, "zorvgun: %s\n", note.c_str());
    // The replay plays on a copy of the recorded save, never on the player's own.
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string dir = options_.dataDir;
    if (dir.empty()) {
        std::string pattern = (fs::temp_directory_path(ec) / "zorvgun-replay-XXXXXX").string();
        // mkdtemp creates the folder and writes its real name over the X's, so it needs the
        // string's own writable buffer.
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "zorvgun: cannot make a folder to replay in\n");
            return false;
        }
        // replayDir_ is filled only here, so the destructor deletes the folder made for this
        // replay and leaves one named by the user alone.
        dir = replayDir_ = pattern;
    } else if (fs::exists(fs::path(dir) / "prefs.db", ec)) {
        std::fprintf(stderr, "zorvgun: %s already holds a save; a replay needs a folder without one\n", dir.c_str());
        return false;
    }
    engine::Paths::setDataDir(dir);
    const engine::Recording::Header& h = replay_->recording().header;
    engine::Random::setMasterSeed(h.seed);
    // The header stores only what kind of host was set, so each kind is turned back into a host of
    // that kind: a bare name for "https", a plain-http one for "refused", empty for unset or
    // absent. The .invalid domain is reserved and never resolves, so no real server is reached.
    for (const char* name : kHostSettings) {
        auto it = h.settings.find(name);
        const std::string kind = it == h.settings.end() ? "" : it->second;
        engine::Settings::global().set(name, kind == "https" ? "replay.invalid" : kind == "refused" ? "http://replay.invalid" : "");
    }
    auto noFill = h.settings.find(DesktopAdsProvider::kNoFillSetting);
    // A setting absent from the header is set to empty rather than skipped; otherwise a value from
    // this machine's settings would steer the replay.
    engine::Settings::global().set(DesktopAdsProvider::kNoFillSetting, noFill == h.settings.end() ? "" : noFill->second);
    // The clock starts at the recorded time and offset; applyRecorded() moves it whenever a
    // recorded Clock input comes up.
    sessionClock_ = std::make_shared<engine::FakeClock>(h.clock, h.utcOffset);
    engine::Clock::setCurrent(sessionClock_);
    return true;
}

// Collects everything a replay must start from, then hooks the recorder into clock, notices and
// pointer input. The hooks are installed only after the recorder has started, so a false return
// leaves the session running on the ordinary clock.
bool App::startRecording() {
    engine::SystemClock wall;
    // Read once and used for the header, the start text and the session clock, so a replay begins
    // at the very second this session did.
    const int64_t now = wall.now();
    engine::Recording::Header h;
    h.game = CommandLine::versionText();
    h.build = BuildStamp::buildId();
    h.content = BuildStamp::contentHash(engine::Paths::assetsDir());
    h.seed = engine::Random::masterSeed();
    h.clock = now;
    h.utcOffset = wall.utcOffsetAt(now);
    h.canvasWidth = renderer_.canvasWidth();
    h.canvasHeight = renderer_.canvasHeight();
    h.checkEvery = SessionRecorder::kCheckEvery;
    // Taking the notices removes them from the store, so they are posted back for the game to
    // show.
    h.notices = store_->takeNotices();
    for (const auto& n : h.notices) store_->postNotice(n);
    {
        const engine::LocalTime t = wall.localAt(now);
        char clock[16];
        std::snprintf(clock, sizeof clock, " %02d:%02d:%02d", t.hour, t.minute, t.second);
        h.started = engine::Clock::dateText(t) + clock;
    }
    for (const char* name : kHostSettings) {
        // The blank test comes first: a host of nothing but spaces is "unset". Of the rest, one
        // that httpsBase() turns into an empty string is "refused".
        const std::string host = engine::Settings::global().getString(name);
        h.settings[name] = host.find_first_not_of(' ') == std::string::npos ? "unset"
                           : HttpDefine::httpsBase(host).empty()       ? "refused"
                                                                        : "https";
    }
    if (const std::string noFill = engine::Settings::global().getString(DesktopAdsProvider::kNoFillSetting); !noFill.empty())
        h.settings[DesktopAdsProvider::kNoFillSetting] = noFill;
    const bool own = !options_.record.empty();
    const std::string path = own ? options_.record : SessionRecorder::newSessionPath(engine::Paths::dataDir(), startStamp());
    recorder_ = std::make_unique<SessionRecorder>();
    std::string error;
    if (!recorder_->start(path, h, engine::Recording::saveOf(*store_), own ? SessionRecorder::kRecordCap : SessionRecorder::kSessionCap,
                          error)) {
        // recorder_ doubles as the sign that a session is being recorded, so it must be null again
        // after a failed start.
        recorder_.reset();
        if (own) std::fprintf(stderr, "zorvgun: %s\n", error.c_str());
        else engine::Log::warn("this session is not recorded: " + error);
        return false;
    }
    // From here the game reads the wall clock once a step, through the recording.
    sessionClock_ = std::make_shared<engine::FakeClock>(now, h.utcOffset);
    engine::Clock::setCurrent(sessionClock_);
    // Answering true lets the notice through to the player as well. The null test matters because
    // the destructor drops the recorder while the store still holds this callback.
    store_->setNoticeFilter([this](const engine::KeyValueStore::Notice& n) {
        if (recorder_) recorder_->notice(n);
        return true;
    });
    events_.setObserver([this](const engine::InputEvent& e) {
        const bool marks = e.kind != engine::InputEvent::Kind::Move;
        recordInput(e, marks);
    });
    return true;
}

// Without a recorder this does nothing, so callers report inputs without asking whether the
// session is recorded.
void App::recordInput(const engine::InputEvent& e, bool marks) {
    if (recorder_) recorder_->input(e, marks);
}

// Needs sessionClock_, which step() checks. The clock counts whole seconds, so at 60 steps a
// second most calls return early and roughly one Clock input is recorded per second.
void App::sampleClock() {
    engine::SystemClock wall;
    const int64_t real = wall.now();
    const int64_t now = real + clockJump_;
    if (now == sessionClock_->now()) return;
    sessionClock_->set(now);
    sessionClock_->setUtcOffset(wall.utcOffsetAt(real));
    engine::InputEvent e = engine::InputEvent::of(engine::InputEvent::Kind::Clock);
    e.clock = now;
    e.utcOffset = sessionClock_->utcOffset();
    recordInput(e, false);
}

// Keeps the jump in clockJump_, since the next sampleClock() would otherwise put the clock back to
// wall time. With the wall at 1000, a move of 3600 gives 4600; when the wall reaches 1001, the
// sample gives 4601. Without a session clock the base class handles the move.
void App::moveClock(int64_t seconds) {
    if (!sessionClock_) {
        ScriptHost::moveClock(seconds);
        return;
    }
    clockJump_ += seconds;
    sessionClock_->advance(seconds);
    engine::InputEvent e = engine::InputEvent::of(engine::InputEvent::Kind::Clock);
    e.clock = sessionClock_->now();
    e.utcOffset = sessionClock_->utcOffset();
    recordInput(e, true);
}

// Records a canvas size only when it differs from the last one recorded, so an unchanged window
// adds nothing to the recording.
void App::noteCanvas() {
    if (renderer_.canvasWidth() == canvasW_ && renderer_.canvasHeight() == canvasH_) return;
    canvasW_ = renderer_.canvasWidth();
    canvasH_ = renderer_.canvasHeight();
    engine::InputEvent e = engine::InputEvent::of(engine::InputEvent::Kind::Canvas);
    e.width = canvasW_;
    e.height = canvasH_;
    recordInput(e, true);
}

// Updates the maximised flag before the early return but keeps the last normal size: a 960 by 640
// window that is maximised is remembered as maximised with 960 by 640 to return to.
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

namespace {
// Events that change the game: applied in a step, in order, and recorded.
bool isInput(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            return true;
        // Minimising, hiding and their opposites lead to background trips, and a lost focus ends a
        // touch, so these must land in a numbered step. Moves and size changes do not count as
        // inputs.
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    return true;
                default:
                    return false;
            }
        default:
            return false;
    }
}
}  // namespace

// Empties SDL's queue once per frame but only stores the inputs, because a frame may run no step
// or several. Other events, SDL_QUIT included, go straight to the delegate.
void App::pollEvents(AppDelegate& delegate) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quitRequested_ = true;
        if (isInput(e)) {
            // A replay's inputs all come from its recording; the viewer's are not the session's.
            if (!replay_) polled_.push_back(e);
            continue;
        }
        switch (e.type) {
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                    renderer_.invalidateWindow();
                if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_MAXIMIZED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                    if (!replay_) rememberPlacement();
                break;
            default:
                break;
        }
        delegate.handleEvent(e);
    }
}

// Applies one live input and sees that it is recorded before the game reacts, so the recording
// keeps cause ahead of effect.
void App::applySdl(AppDelegate& delegate, const SDL_Event& e) {
    switch (e.type) {
        case SDL_APP_WILLENTERBACKGROUND:
            if (!inBackground_) enterBackground(delegate);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            if (inBackground_) leaveBackground(delegate);
            return;
        case SDL_WINDOWEVENT:
            // Hidden and minimised can both arrive for one trip; inBackground_ lets only the first
            // through, so the game gets one onBackground() per trip.
            if ((e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) &&
                !inBackground_)
                enterBackground(delegate);
            else if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
                      e.window.event == SDL_WINDOWEVENT_SHOWN) &&
                     inBackground_)
                leaveBackground(delegate);
            events_.handleSdlEvent(e, renderer_);  // a lost focus ends the touch
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Nothing acts on auto-repeat, and a replay could not repeat it at the same moments.
            if (e.key.repeat != 0) return;
            engine::InputEvent k = engine::InputEvent::of(engine::InputEvent::Kind::Key);
            k.code = e.key.keysym.sym;
            k.mods = e.key.keysym.mod;
            k.pressed = e.type == SDL_KEYDOWN;
            recordInput(k, true);
            handleKey(delegate, e);
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Only the left button acts as the finger and falls through to the event system; other
            // buttons are recorded by number and handled like keys.
            if (e.button.button != SDL_BUTTON_LEFT) {
                engine::InputEvent b = engine::InputEvent::of(engine::InputEvent::Kind::Button);
                b.code = e.button.button;
                b.pressed = e.type == SDL_MOUSEBUTTONDOWN;
                recordInput(b, true);
                handleKey(delegate, e);
                return;
            }
            break;
        default:
            break;
    }
    // The finger and the wheel: the event system reports them to the recorder in canvas points.
    events_.handleSdlEvent(e, renderer_);
    // Muting starts only after the event system has taken the event, because its observer is what
    // records the pointer input.
    engine::EventSystem::Mute mute(events_);
    delegate.handleEvent(e);
}

void App::handleKey(AppDelegate& delegate, const SDL_Event& e) {
    // KMOD_ALT covers the left and right Alt bits, so either one held with Return switches
    // fullscreen, as F11 does.
    if (e.type == SDL_KEYDOWN &&
        (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0)))
        renderer_.setFullscreen(!renderer_.fullscreen());
    // Taps the game makes in answer to a key are made again when a replay applies that key;
    // recording them too would play them twice.
    engine::EventSystem::Mute mute(events_);
    delegate.handleEvent(e);
}

// The replay's counterpart of applySdl(). Pointer inputs go directly to the event system; keys and
// buttons are rebuilt as SDL events so they take the same handleKey() path as live ones.
void App::applyRecorded(AppDelegate& delegate, const engine::InputEvent& e) {
    using Kind = engine::InputEvent::Kind;
    if (e.isPointer()) {
        events_.apply(e);
        return;
    }
    // Zeroed so that fields the recording does not hold read as 0; that suits key.repeat, since
    // auto-repeats are dropped before recording.
    SDL_Event ev{};
    switch (e.kind) {
        case Kind::Key:
            ev.type = e.pressed ? SDL_KEYDOWN : SDL_KEYUP;
            ev.key.keysym.sym = e.code;
            ev.key.keysym.mod = Uint16(e.mods);
            ev.key.state = e.pressed ? SDL_PRESSED : SDL_RELEASED;
            handleKey(delegate, ev);
            break;
        case Kind::Button:
            ev.type = e.pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            ev.button.button = Uint8(e.code);
            ev.button.state = e.pressed ? SDL_PRESSED : SDL_RELEASED;
            handleKey(delegate, ev);
            break;
        case Kind::Background:
            if (!inBackground_) enterBackground(delegate);
            break;
        case Kind::Foreground:
            if (inBackground_) leaveBackground(delegate);
            break;
        case Kind::Clock:
            // Recorded clock inputs hold the resulting time, not a difference, so sampled seconds
            // and jumps by hand are applied alike.
            sessionClock_->set(e.clock);
            sessionClock_->setUtcOffset(e.utcOffset);
            break;
        case Kind::Canvas:
            // Only the height is set; the resulting size is read back from the renderer and passed
            // to the UI before this step's game update.
            renderer_.setFixedCanvasHeight(e.height);
            engine::UI::setScreenSize({float(renderer_.canvasWidth()), float(renderer_.canvasHeight())});
            break;
        default:
            break;
    }
}

// Called by scripts. delegate_ is null until begin(), and a repeated call while already in the
// background does nothing.
void App::background() {
    if (delegate_ && !inBackground_) enterBackground(*delegate_);
}

void App::foreground() {
    if (delegate_ && inBackground_) leaveBackground(*delegate_);
}

void App::leaveBackground(AppDelegate& delegate) {
    recordInput(engine::InputEvent::of(engine::InputEvent::Kind::Foreground), true);
    inBackground_ = false;
    delegate.onForeground();
}

// Creates the player on first use and returns the same one afterwards, so a harness can feed a
// script without --script.
ScriptPlayer& App::startScript() {
    if (!script_) script_ = std::make_unique<ScriptPlayer>();
    return *script_;
}

// onBackground() runs before the backup, so values the game stores in answer are part of it.
void App::enterBackground(AppDelegate& delegate) {
    recordInput(engine::InputEvent::of(engine::InputEvent::Kind::Background), true);
    inBackground_ = true;
    delegate.onBackground();
    store_->backup();  // the game may not come back from the background
}

void App::step(AppDelegate& delegate) {
    // The number before the increment, 0 for the first step. Inputs, answers, notices and checks
    // of this step all use it, which is how recording and replay line up.
    const long frame = steps_;
    if (recorder_) recorder_->setFrame(frame);
    // 1. Work handed back to the main thread.
    if (replay_) replay_->deliverAnswers(frame);
    engine::MainQueue::main().pump();
    // 2. What came from outside.
    if (replay_) {
        replay_->inputsAt(frame, [&](const engine::InputEvent& e) { applyRecorded(delegate, e); });
        replay_->noticesAt(frame, [&](const engine::KeyValueStore::Notice& n) { store_->postNotice(n); });
    } else {
        if (sessionClock_) sampleClock();
        if (recorder_) noteCanvas();
        std::vector<SDL_Event> inputs;
        // Takes the whole queue at once: when a frame runs several steps, the first applies all
        // waiting inputs and the later ones find none.
        inputs.swap(polled_);
        for (const SDL_Event& e : inputs) applySdl(delegate, e);
        if (script_) {
            // The script gets the game time since its last update, not real time: one loaded in
            // begin() sees 0 in the first step and 1/60 s in each later one.
            script_->update(*this, scriptElapsed_);
            scriptElapsed_ = 0;
            // A failed script ends the step before the game's update, and the run exits with
            // status 1.
            if (script_->failed()) {
                std::fprintf(stderr, "%s\n", script_->error().c_str());
                exitOverride_ = 1;
                stopRun_ = true;
                return;
            }
        }
    }
    if (replay_ && replay_->stopped()) {
        stopRun_ = true;
        return;
    }
    // 3. The game.
    delegate.fixedUpdate(kStep);
    store_->tick(kStep);
    scriptElapsed_ += kStep;
    // Game code reads laid-out rectangles: lay out after every step, not only when a frame is drawn.
    if (recorder_ || replay_) engine::UI::layout();
    ++steps_;
    if (recorder_) recorder_->afterStep(frame, *store_);
    if (replay_) {
        replay_->checkAfter(frame, *store_);
        // steps_ has already been raised here: with an end frame of 100, the run stops after frame
        // 99, having played exactly 100 steps.
        if (replay_->stopped() || steps_ >= replay_->endFrame()) stopRun_ = true;
    }
}

// When begin() fails, end() is not called, so the delegate gets no onQuit(); the status is the
// override, or 1 if none was set.
int App::run(AppDelegate& delegate) {
    if (!begin(delegate)) return exitOverride_ ? exitOverride_ : 1;
    while (frame()) {
    }
    return end();
}

bool App::begin(AppDelegate& delegate) {
    delegate_ = &delegate;
    if (!init()) return false;
    // startScript() runs before loadFile() can fail, so script_ is there for the error message.
    if (!options_.script.empty() && !startScript().loadFile(options_.script)) {
        std::fprintf(stderr, "%s\n", script_->error().c_str());
        return false;
    }
    if (!delegate.start(*this)) return false;
    // A recording of nothing: the session ended at its start.
    if (replay_ && replay_->endFrame() <= 0) stopRun_ = true;
    // Read after the delegate has started, so loading time is not counted as the first frame's
    // time.
    lastCounter_ = SDL_GetPerformanceCounter();
    accumulator_ = 0;
    return true;
}

// Headless runs one step per call whatever the real time; a window runs as many steps as the
// elapsed time is worth, possibly none.
bool App::frame() {
    AppDelegate& delegate = *delegate_;
    const bool headless = options_.headless;
    if (quitRequested_ || stopRun_) return false;
    pollEvents(delegate);
    if (quitRequested_) return false;

    if (headless) {
        step(delegate);
    } else {
        Uint64 now = SDL_GetPerformanceCounter();
        // Caps what a stall may add: a two-second pause counts as 0.25 s, about 15 steps instead
        // of 120.
        float frameTime = std::min(float((now - lastCounter_) / double(SDL_GetPerformanceFrequency())), kMaxFrameTime);
        lastCounter_ = now;
        accumulator_ += frameTime;
        // What is left over carries to the next frame: 0.040 s runs two steps and leaves about
        // 0.0067 s. stopRun_ is tested each time because any step can end the run.
        while (accumulator_ >= kStep && !stopRun_) {
            step(delegate);
            accumulator_ -= kStep;
        }
    }
    // A replay that simply reached its end passes this test, draws its last frame and stops
    // further down. A stopped replay or a failed script leaves without drawing.
    if (stopRun_ && (!replay_ || replay_->stopped() || (script_ && script_->failed()))) return false;

    // frames_ is still the count before this frame: an interval of 10 draws frames 0, 10 and 20,
    // and a limit of 100 forces a drawing at frame 99.
    const bool headlessDraw = drawInterval_ <= 1 || frames_ % drawInterval_ == 0 || !pendingShots_.empty() ||
                              (script_ && script_->done()) || stopRun_ ||
                              (options_.frames >= 0 && frames_ + 1 >= options_.frames);
    // Nothing to show while minimised; the updates above still run.
    const bool draw = headless ? headlessDraw : !inBackground_ || !pendingShots_.empty();
    if (draw) {
        renderer_.beginFrame(engine::Color::black());
        delegate.render(renderer_);
        renderer_.endFrame();
    }
    ++frames_;
    // Saved after endFrame(), so the picture holds the frame just drawn. A failed save changes the
    // exit status but does not stop the run.
    for (const std::string& shot : pendingShots_)
        if (!renderer_.savePng(shot)) exitOverride_ = 1;
    pendingShots_.clear();

    if (delegate.wantsQuit() || quitRequested_ || stopRun_) return false;
    // A negative limit means none.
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
    // A zero time point means nothing was reported yet; the first call only starts the count, so
    // the first line comes ten seconds later.
    if (reportedAt_.time_since_epoch().count() == 0) reportedAt_ = now;
    if (now - reportedAt_ < std::chrono::seconds(10)) return;
    reportedAt_ = now;
    // The divisor is at least 1, so the average works before any frame has been drawn.
    engine::Log::debug("frames: " + std::to_string(frames_) + " looped, " + std::to_string(renderer_.framesDrawn()) +
                       " drawn, " + std::to_string(renderer_.framesRepeated()) + " repeats skipped, " +
                       std::to_string(renderer_.rowsUploaded()) + " rows sent to the window, " + std::to_string(renderer_.pixelsDrawn() / std::max(1L, renderer_.framesDrawn())) + " pixels redrawn a frame");
}

// Sleeps towards a running deadline rather than for a fixed time, so the work done in a frame does
// not lengthen its period.
void App::pace() {
    using clock = std::chrono::steady_clock;
    const auto now = clock::now();
    if (inBackground_) {
        // A few wake-ups a second keep the game's timers going at almost no cost.
        nextFrame_ = now + std::chrono::milliseconds(kBackgroundWakeMs);
    } else {
        // No target, or a negative one, means 60. The clamp keeps the period between one
        // millisecond and one second.
        const int fps = std::clamp(engine::Time::targetFrameRate() > 0 ? engine::Time::targetFrameRate() : 60, 1, 1000);
        const auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
        // With vsync the present waits for the display; wake a little early so it sets the beat.
        const auto early = renderer_.vsync() ? std::chrono::milliseconds(3) : std::chrono::milliseconds(0);
        // More than one period late, the schedule restarts from now instead of rushing to catch
        // up. At 60 fps, 40 ms late restarts it, while 10 ms late keeps the beat and leaves about
        // 6.7 ms to the next deadline.
        if (nextFrame_.time_since_epoch().count() == 0 || now - nextFrame_ > period) nextFrame_ = now;
        nextFrame_ += period;
        // The deadline, less the early margin, may already have passed: 15 ms late with vsync
        // leaves 1.7 ms, under the 3 ms margin, so there is no sleep.
        if (nextFrame_ - early <= now) return;
        std::this_thread::sleep_until(nextFrame_ - early);
        return;
    }
    std::this_thread::sleep_until(nextFrame_);
}

// onQuit() comes before the backup and both finish() calls, so what the game stores while quitting
// is in the backup and in the state that recording and replay close on.
int App::end() {
    AppDelegate& delegate = *delegate_;
    if (!options_.screenshot.empty() && !renderer_.savePng(options_.screenshot)) return 1;
    delegate.onQuit();
    store_->backup();
    if (recorder_) recorder_->finish(steps_, *store_);
    if (replay_) {
        replay_->finish(steps_, *store_);
        if (!replay_->report().empty())
            std::fprintf(replay_->verdict() == SessionReplay::Verdict::Diverged ? stderr : stdout, "%s\n",
                         replay_->report().c_str());
        // A diverged replay exits with 3, replacing any status set earlier.
        if (replay_->verdict() == SessionReplay::Verdict::Diverged) exitOverride_ = 3;
    }
    if (renderer_.hasWindow() && !options_.sizeGiven && placement_.width > 0)
        WindowPlacement::save(engine::Paths::dataDir(), placement_);
    WriteLog::console().close();
    // Zero means no override, so the game's own exit code counts only when nothing in the loop or
    // replay has set one.
    if (exitOverride_) return exitOverride_;
    return delegate.exitCode();
}
