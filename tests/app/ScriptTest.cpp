/*
 * Checks play scripts from their text up to a whole game run. A script is parsed first, on its
 * own, and then stepped frame by frame against a host that supplies the event system for its
 * touches and the calls for screenshots and background trips. That host is the game harness, a
 * bare one with a single pad, or the real executable. Mistakes in the text show up when parsing; a
 * missing object or a move without a finger down shows up only when its line is played.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/ScriptPlayer.h"
#include "app/TestScreen.h"
#include "engine/platform/Clock.h"
#include "engine/ui/TouchRelay.h"
#include "engine/ui/UITestScene.h"
#include "support/GameHarness.h"
#include "support/PixelChecks.h"
#include "support/TempDir.h"

namespace {

using testsupport::GameHarness;

TEST(ScriptPlayerTest, BadLinesAreReportedWithTheirLineNumber) {
    struct Case {
        const char* text;
        const char* error;  // empty: parses
    };
    const Case cases[] = {
        {"wait 1\ntap Button\n# a comment\n\ndrag 10,10 200,300 0.5\npress 1,2\nrelease\nscreenshot a.png\n"
         "background\nforeground\nclock +3600\nclock -90\npress 5,5\nmove 20,20\nmove 30,30 0.5\nquit\n",
         ""},
        {"wait 1\njump 3\n", "s:2: unknown command 'jump'"},
        {"wait\n", "s:1: wrong number of arguments for wait"},
        {"wait soon\n", "s:1: wait takes seconds"},
        {"tap\n", "s:1: wrong number of arguments for tap"},
        {"drag 1,1\n", "s:1: wrong number of arguments for drag"},
        {"drag 1,1 2,2 fast\n", "s:1: drag takes seconds as its third argument"},
        {"\n\nclock 3600\n", "s:3: clock takes +SECONDS or -SECONDS"},
        {"clock -soon\n", "s:1: clock takes +SECONDS or -SECONDS"},
        {"move\n", "s:1: wrong number of arguments for move"},
        {"move 1,1 slowly\n", "s:1: move takes seconds as its second argument"},
        {"quit now\n", "s:1: wrong number of arguments for quit"},
    };
    for (const Case& c : cases) {
        ScriptPlayer p;
        bool ok = p.parse(c.text, "s");
        EXPECT_EQ(ok, c.error[0] == 0) << c.text;
        EXPECT_EQ(p.error(), c.error) << c.text;
    }
}

TEST(ScriptPlayerTest, TapsTheButtonByNamePathAndPointAndScreenshots) {
    GameHarness h({.makeGame = [] { return std::unique_ptr<AppDelegate>(std::make_unique<TestScreen>()); }});
    ASSERT_TRUE(h.started()) << h.error();
    auto* screen = h.gameAs<TestScreen>();
    ASSERT_NE(screen, nullptr);
    std::string shot = testsupport::artifactPath("script-tap.png");
    // A picture left by an earlier run would satisfy the exists check below.
    std::filesystem::remove(shot);
    ASSERT_TRUE(h.run("tap Button\nwait 0.5\nscreenshot " + shot)) << h.error();
    EXPECT_EQ(screen->taps(), 1);
    ASSERT_TRUE(std::filesystem::exists(shot));
    EXPECT_TRUE(h.tap("Panel/Button")) << h.error();
    EXPECT_TRUE(h.tap("360,757")) << h.error();  // the button's centre on the reference canvas, y down
    EXPECT_EQ(screen->taps(), 3);
    // The call succeeds although nothing was hit; the count staying at 3 is what shows that the
    // button got no click.
    EXPECT_TRUE(h.tap("360,1200")) << "a tap on nothing is fine";
    EXPECT_EQ(screen->taps(), 3);
    // A drag that starts on the button and leaves it does not click.
    EXPECT_TRUE(h.drag("Button", "360,300", 0.3f)) << h.error();
    EXPECT_EQ(screen->taps(), 3);

    engine::Picture p = h.picture();
    h.screenshot("script-after-taps");
    // The button is drawn green where its rect is.
    EXPECT_TRUE(testsupport::near(p.pixel(230, 757), engine::Color::rgb8(0x45, 0xc4, 0x5a), 8))
        << testsupport::hex(p.pixel(230, 757));

    EXPECT_FALSE(h.tap("NoSuchButton"));
    EXPECT_NE(h.error().find("no active object 'NoSuchButton'"), std::string::npos) << h.error();
}

TEST(ScriptPlayerTest, LifecycleAndClockCommands) {
    GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    ASSERT_TRUE(h.run("background")) << h.error();
    EXPECT_TRUE(h.app().inBackground());
    ASSERT_TRUE(h.run("foreground")) << h.error();
    EXPECT_FALSE(h.app().inBackground());
    // The clock command moves the current clock by signed seconds: 1000 + 3600 = 4600, then 4600 -
    // 5000 = -400, so the time is not held at zero.
    auto fake = std::make_shared<engine::FakeClock>(1000);
    engine::Clock::setCurrent(fake);
    ASSERT_TRUE(h.run("clock +3600")) << h.error();
    EXPECT_EQ(engine::Clock::current().now(), 4600);
    ASSERT_TRUE(h.run("clock -5000")) << h.error();  // a device clock set back
    EXPECT_EQ(engine::Clock::current().now(), -400);
    // The clock is set through a static call and would outlast this test, so the fake is taken out
    // again.
    engine::Clock::setCurrent(nullptr);
}

// A host with nothing but the event system: the script's touches land on one pad.
class PadHost : public ScriptHost {
public:
    // The scripts played on this host use just press, move, wait and release, so the other calls
    // can stay empty.
    engine::EventSystem* events() override { return &ui.events; }
    void screenshot(const std::string&) override {}
    void background() override {}
    void foreground() override {}
    void quit() override {}
    uitest::UITestScene ui;
};

TEST(ScriptPlayerTest, MoveKeepsTheFingerDownWhileItTracks) {
    PadHost host;
    auto* pad = uitest::UITestScene::box("Pad", host.ui.canvasObject, {0, 0}, {720, 1280})
                    ->gameObject()
                    .AddComponent<engine::TouchRelay>();
    int downs = 0, ups = 0;
    std::vector<glm::vec2> drags;
    pad->onDown = [&](const engine::PointerEventData&) { ++downs; };
    pad->onUp = [&](const engine::PointerEventData&) { ++ups; };
    pad->onDrag = [&](const engine::PointerEventData& e) { drags.push_back(e.position); };
    engine::UI::layout();
    ScriptPlayer p;
    ASSERT_TRUE(p.parse("press 100,1000\nmove 400,1000 0.5\nmove 400,700\nwait 0.3\nrelease\n", "s"));
    const float step = 1.0f / 60.0f;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) p.update(host, step);
    };
    frames(1);
    EXPECT_EQ(downs, 1);
    // 15 frames of 1/60 s are 0.25 s, so x should be near 100 + 300 * 0.25 / 0.5 = 250. One frame
    // moves it by 10, which the tolerance of 12 lets through. Script points count y downwards, so
    // 1000 arrives as 1280 - 1000 = 280.
    frames(15);  // a quarter of a second into the half-second move
    ASSERT_FALSE(drags.empty());
    EXPECT_NEAR(drags.back().x, 250, 12) << "half way across";
    EXPECT_NEAR(drags.back().y, 280, 0.5f) << "y up on the screen";
    EXPECT_TRUE(host.ui.events.isPointerDown());
    // After these, 36 frames or 0.6 s have run: past the 0.5 s move but still inside the 0.3 s
    // wait, so the release is not reached yet. y is now 1280 - 700 = 580.
    frames(20);  // the timed move ends, the instant one follows: still no lift
    EXPECT_NEAR(drags.back().x, 400, 0.5f);
    EXPECT_NEAR(drags.back().y, 580, 0.5f);
    EXPECT_EQ(ups, 0);
    EXPECT_TRUE(host.ui.events.isPointerDown());
    frames(30);
    EXPECT_TRUE(p.done());
    EXPECT_EQ(ups, 1) << "released only by the script's release";
    EXPECT_EQ(downs, 1);

    // Without a finger down there is nothing to move.
    ScriptPlayer q;
    ASSERT_TRUE(q.parse("wait 0.1\nmove 10,10\n", "s"));
    // Parsing accepts this move, since whether a finger is down is known only while playing. The
    // wait takes about 6 frames; the limit of 10 ends the loop even if the failure never comes.
    for (int i = 0; i < 10 && !q.failed(); ++i) q.update(host, step);
    EXPECT_TRUE(q.failed());
    EXPECT_EQ(q.error(), "s:2: move needs a finger that is down (press first)");
}

TEST(ScriptPlayerTest, PlayExitsNonZeroNamingTheBadLine) {
    testsupport::TempDir dir("script");
    const std::string exe = std::string(ZORV_BINARY_DIR) + "/zorvgun";
    auto runScript = [&](const std::string& text, const std::string& log) {
        std::ofstream(dir.file("s.txt")) << text;
        std::string cmd = "SDL_AUDIODRIVER=dummy " + exe + " --headless --data-dir " + dir.file("data") +
                          " --script " + dir.file("s.txt") + " >" + dir.file(log) + " 2>&1";
        return std::system(cmd.c_str());
    };
    EXPECT_EQ(runScript("tap 360,640\nwait 0.2\nscreenshot " + dir.file("ok.png") + "\n", "ok.log"), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.file("ok.png")));

    EXPECT_NE(runScript("wait 0.1\nfly away\n", "bad.log"), 0);
    std::ifstream bad(dir.file("bad.log"));
    std::string all((std::istreambuf_iterator<char>(bad)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("s.txt:2: unknown command 'fly'"), std::string::npos) << all;

    EXPECT_NE(runScript("wait 0.1\ntap Nowhere\n", "missing.log"), 0);
    std::ifstream missing(dir.file("missing.log"));
    std::string m((std::istreambuf_iterator<char>(missing)), std::istreambuf_iterator<char>());
    EXPECT_NE(m.find("s.txt:2: no active object 'Nowhere'"), std::string::npos) << m;
}

}  // namespace
