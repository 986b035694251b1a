// What a desktop player has that a phone does not: keys, the wheel, the frame-rate
// read-out, the command line, the log file and the window's place.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/CommandLine.h"
#include "app/DesktopKeys.h"
#include "app/WindowPlacement.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "frame/core/WriteLog.h"
#include "frame/pages/UIManager.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"

namespace {

using engine::GameObject;

// Only queues a key press, without a release. The app sees it when it next handles events, so
// callers run some frames before checking the effect.
void pushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

// The game's pages on screen, with the first frames' pop-ups (sign-in, offline) answered.
struct Desktop : testsupport::GameHarness {
    // Each page is closed only if it is open, as not every start shows all of them. The 60 frames
    // afterwards let the screen settle before a test begins.
    Desktop() {
        frames(5);
        for (const char* page : {"SignPage", "OfflineRewardPage", "UnlockNewGunPage", "GetItemPage"})
            if (UIManager::_Instance().isOpen(page)) UIManager::_Instance().CloseUI(page);
        frames(60);
    }
};

TEST(DesktopKeysTest, EscClosesTheTopPopUpThroughItsCloseButtonAndThenNothing) {
    Desktop h;
    ASSERT_TRUE(h.started());
    UIManager::_Instance().OpenUI("Setting");
    // The page gets 40 frames to open before its state is checked, and as many again to close
    // after Esc.
    h.frames(40);
    ASSERT_TRUE(UIManager::_Instance().isOpen("Setting"));
    ASSERT_NE(DesktopKeys::topPopUp(), nullptr);
    EXPECT_EQ(DesktopKeys::topPopUp()->name(), "Setting");
    pushKey(SDLK_ESCAPE);
    h.frames(40);
    EXPECT_FALSE(UIManager::_Instance().isOpen("Setting"));
    // Nothing left to close on the main screen: Esc does nothing.
    EXPECT_EQ(DesktopKeys::topPopUp(), nullptr);
    // With no pop-up left, back reports that it handled nothing.
    EXPECT_FALSE(DesktopKeys::back(h.app().eventSystem()));
}

TEST(DesktopKeysTest, F3ShowsTheFrameRateOverEveryPageAndHidesItAgain) {
    Desktop h;
    ASSERT_TRUE(h.started());
    // The read-out must show above pop-ups too, so one is opened before the first picture is
    // taken.
    UIManager::_Instance().OpenUI("Setting");  // a pop-up over the main screen
    h.frames(40);
    engine::Picture before = h.picture();
    pushKey(SDLK_F3);
    h.frames(30);
    GameObject* label = GameObject::FindGlobal("ShowFPS/FPS");
    ASSERT_NE(label, nullptr);
    auto* text = label->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the number free.
    EXPECT_EQ(text->text().rfind("FPS: ", 0), 0u) << text->text();
    // On the last canvas drawn.
    EXPECT_EQ(label->GetComponentInParent<engine::Canvas>(), engine::Canvas::ordered().back());
    // Drawn: the top right corner changed.
    engine::Picture after = h.picture();
    int changed = 0;
    // Compares a block of 160 by 30 pixels, 4800 in all, in a picture 720 pixels wide. More than
    // 40 must differ, enough for text but without tying the test to exact glyphs.
    for (int y = 0; y < 30; ++y)
        for (int x = 540; x < 700; ++x)
            changed += before.pixels()[size_t(y * 720 + x)] != after.pixels()[size_t(y * 720 + x)];
    EXPECT_GT(changed, 40);
    h.screenshot("desktop/fps-over-settings");
    pushKey(SDLK_F3);
    h.frames(2);
    // The second press removes the whole ShowFPS object instead of just hiding its label.
    EXPECT_EQ(GameObject::FindGlobal("ShowFPS"), nullptr);
}

TEST(DesktopKeysTest, TheMouseWheelScrollsTheListUnderThePointer) {
    Desktop h;
    ASSERT_TRUE(h.started());
    UIManager::_Instance().OpenUI("WeaponStore");
    h.frames(60);
    GameObject* list = GameObject::FindGlobal("WeaponStore/Panel/List");
    ASSERT_NE(list, nullptr);
    auto* scroll = list->GetComponent<engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    // Without content taller than the view there would be nothing to scroll, and the checks below
    // would mean little.
    ASSERT_GT(scroll->contentHeight(), scroll->viewHeight());
    glm::vec3 c[4];
    list->rectTransform()->GetWorldCorners(c);
    const float before = scroll->scrollOffset();
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -2;  // towards the player: further down the list
    // Corners 0 and 2 are opposite each other, so their average is the middle of the list. World y
    // runs up, so it is taken from the canvas height: a centre at 500 on a canvas of 1280 becomes
    // 780.
    e.wheel.mouseX = int((c[0].x + c[2].x) / 2);
    e.wheel.mouseY = int(h.app().renderer().canvasHeight() - (c[0].y + c[2].y) / 2);  // window y runs down
    SDL_PushEvent(&e);
    h.frames(3);
    // Two notches towards the player raise the offset by two wheel steps.
    EXPECT_NEAR(scroll->scrollOffset() - before, 2 * engine::EventSystem::kWheelStep, 1.0f);
    // Five notches up after two down would overshoot by three, so returning to the starting offset
    // shows that the scroll stops at the top.
    e.wheel.y = 5;  // back up, and no further than the top
    SDL_PushEvent(&e);
    h.frames(3);
    EXPECT_NEAR(scroll->scrollOffset(), before, 1.0f);
}

TEST(DesktopCommandLineTest, ReadsTheDesktopOptionsAndTellsTheVersion) {
    auto cl = CommandLine::parse({"--version", "--fullscreen", "--log-level", "debug"});
    EXPECT_TRUE(cl.error.empty()) << cl.error;
    EXPECT_TRUE(cl.version);
    EXPECT_TRUE(cl.fullscreen);
    EXPECT_EQ(cl.logLevel, "debug");
    // An unknown level and a missing one must both be reported as errors.
    EXPECT_FALSE(CommandLine::parse({"--log-level", "loud"}).error.empty());
    EXPECT_FALSE(CommandLine::parse({"--log-level"}).error.empty());
    EXPECT_EQ(CommandLine::versionText(), std::string("zorvgun ") + ZORV_VERSION + " (version code 24)");
    const std::string help = CommandLine::usage();
    // Looks for key words only, so the help can be reworded as long as each option, key, variable
    // and file is still mentioned.
    for (const char* part : {"--version", "--fullscreen", "--log-level", "F11", "Esc", "F3", "wheel", "ZORV_SHOW_FPS",
                             "prefs.db", "StreamingAssets/Log", "drag FROM TO", "clock +SECONDS"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
}

// Returns what the command printed on both output streams, or an empty string if it could not be
// started. The exit status is dropped, so a caller that needs it has the shell print it.
std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

TEST(DesktopCommandLineTest, TheProgramPrintsItsVersionAndFailsAtOnceWithoutADisplay) {
    const std::string bin = std::string(ZORV_BINARY_DIR) + "/zorvgun";
    EXPECT_EQ(run(bin + " --version"), CommandLine::versionText() + "\n");
    testsupport::TempDir data("nodisplay");
    const std::string out =
        run("(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + bin + " --data-dir " + data.str() + "; echo rc=$?)");
    EXPECT_NE(out.find("no display"), std::string::npos) << out;
    EXPECT_NE(out.find("--headless"), std::string::npos) << out;
    EXPECT_NE(out.find("rc=1"), std::string::npos) << out;
    // One line, nothing else.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
}

TEST(DesktopLogTest, TheLogFileTakesItsLevelAndKeepsOnlyTheNewestFiles) {
    testsupport::TempDir data("logs");
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(data.str()) / "StreamingAssets" / "Log";
    fs::create_directories(dir);
    // Seven old logs and the one opened by the harness must be cut down to kKeptFiles. Each
    // temporary stream closes its file at the end of the statement.
    for (int i = 0; i < 7; ++i) std::ofstream(dir / ("old_" + std::to_string(i) + "_Log.txt")) << "old\n";
    // This name lacks the _Log.txt ending, so the clean-up has to leave the file alone.
    std::ofstream(dir / "notes.txt") << "not a log\n";
    {
        testsupport::GameHarness::Options o;
        o.dataDir = data.str();
        // The harness sits in its own scope so that it is shut down before the log is read back.
        testsupport::GameHarness h(o);
        ASSERT_TRUE(h.started());
        engine::Log::debug("a debug line stays out");
        engine::Log::info("an information line goes in");
        engine::Log::warn("a warning goes in");
        ASSERT_TRUE(WriteLog::console().isOpen());
    }
    int logs = 0;
    std::string text;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (!name.ends_with("_Log.txt")) continue;
        ++logs;
        // Old logs count towards the total, but only the new run's file is read into text.
        if (name.rfind("old_", 0) == 0) continue;
        std::ifstream in(e.path());
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_EQ(logs, WriteLog::kKeptFiles);
    EXPECT_TRUE(fs::exists(dir / "notes.txt"));
    EXPECT_NE(text.find("an information line goes in"), std::string::npos) << text;
    EXPECT_NE(text.find("[Warning]"), std::string::npos) << text;
    // The harness was given no log level, so this checks that debug lines are left out by default.
    EXPECT_EQ(text.find("a debug line stays out"), std::string::npos) << text;
    EXPECT_NE(text.find("starting, content from"), std::string::npos) << text;
}

TEST(WindowPlacementTest, TheDefaultWindowFitsTheDisplayAndAStoredPlaceComesBack) {
    struct Case {
        int usableW, usableH, w, h;
    };
    // The first three displays are limited by height: 90% of 728 is 655, and 655 * 9 / 16 rounds
    // to 368. The last one is limited by width: 90% of 600 is 540, and 540 * 16 / 9 is 960.
    const Case cases[] = {{1366, 728, 368, 655}, {1920, 1040, 527, 936}, {1080, 1880, 952, 1692}, {600, 2000, 540, 960}};
    for (const Case& c : cases) {
        WindowPlacement p = WindowPlacement::fitting(c.usableW, c.usableH);
        EXPECT_EQ(p.width, c.w) << c.usableW << "x" << c.usableH;
        EXPECT_EQ(p.height, c.h) << c.usableW << "x" << c.usableH;
        EXPECT_LE(p.height, int(c.usableH * 0.9f));
        EXPECT_LE(p.width, c.usableW);
    }
    // SDL's dummy driver provides video without a real screen, so the test also runs on machines
    // that have none.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    testsupport::TempDir data("window");
    WindowPlacement saved;
    saved.width = 400;
    saved.height = 700;
    WindowPlacement::save(data.str(), saved);
    WindowPlacement back = WindowPlacement::load(data.str());
    EXPECT_EQ(back.width, 400);
    EXPECT_EQ(back.height, 700);
    // A place on a display that is gone falls back to the default.
    saved.position = std::make_pair(90000, 90000);
    WindowPlacement::save(data.str(), saved);
    EXPECT_FALSE(WindowPlacement::load(data.str()).position.has_value());
    // Overwrites the saved place with text that is not valid JSON; loading must still give a
    // window with a usable width.
    std::ofstream(WindowPlacement::file(data.str())) << "{ broken";
    EXPECT_GT(WindowPlacement::load(data.str()).width, 0);
}

}  // namespace
