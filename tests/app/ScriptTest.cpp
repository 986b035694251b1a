#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/ScriptPlayer.h"
#include "app/TestScreen.h"
#include "engine/platform/Clock.h"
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
         "background\nforeground\nclock +3600\nquit\n",
         ""},
        {"wait 1\njump 3\n", "s:2: unknown command 'jump'"},
        {"wait\n", "s:1: wrong number of arguments for wait"},
        {"wait soon\n", "s:1: wait takes seconds"},
        {"tap\n", "s:1: wrong number of arguments for tap"},
        {"drag 1,1\n", "s:1: wrong number of arguments for drag"},
        {"drag 1,1 2,2 fast\n", "s:1: drag takes seconds as its third argument"},
        {"\n\nclock 3600\n", "s:3: clock takes +SECONDS"},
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
    std::filesystem::remove(shot);
    ASSERT_TRUE(h.run("tap Button\nwait 0.5\nscreenshot " + shot)) << h.error();
    EXPECT_EQ(screen->taps(), 1);
    ASSERT_TRUE(std::filesystem::exists(shot));
    EXPECT_TRUE(h.tap("Panel/Button")) << h.error();
    EXPECT_TRUE(h.tap("360,757")) << h.error();  // the button's centre on the reference canvas, y down
    EXPECT_EQ(screen->taps(), 3);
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
    auto fake = std::make_shared<engine::FakeClock>(1000);
    engine::Clock::setCurrent(fake);
    ASSERT_TRUE(h.run("clock +3600")) << h.error();
    EXPECT_EQ(engine::Clock::current().now(), 4600);
    engine::Clock::setCurrent(nullptr);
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
