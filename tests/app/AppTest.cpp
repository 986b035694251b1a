/*
 * Checks how the command line is parsed and what a headless run of the app leaves behind. The
 * parsing tests read the filled fields and whether error is empty. The run test lets a counting
 * screen go through 30 frames, then loads the screenshot from disk and looks at its size and
 * colours.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/App.h"
#include "app/TestScreen.h"
#include "engine/platform/Paths.h"

namespace {

struct ParseCase {
    // The expected result, ok, means that parsing leaves error empty.
    std::vector<std::string> args;
    bool ok;
};

TEST(CommandLineTest, ReadsEveryOptionAndRejectsBadValues) {
    auto cl = CommandLine::parse({"--headless", "--frames", "30", "--screenshot", "/tmp/a.png", "--size",
                                  "720x1280", "--data-dir", "/tmp/d", "--seed", "42", "--script", "s.txt"});
    EXPECT_TRUE(cl.error.empty()) << cl.error;
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.frames, 30);
    EXPECT_EQ(cl.screenshot, "/tmp/a.png");
    EXPECT_EQ(cl.width, 720);
    EXPECT_EQ(cl.height, 1280);
    EXPECT_EQ(cl.dataDir, "/tmp/d");
    ASSERT_TRUE(cl.seed.has_value());
    EXPECT_EQ(*cl.seed, 42u);
    EXPECT_EQ(cl.script, "s.txt");
    EXPECT_TRUE(cl.recordSessions) << "the desktop game keeps its sessions unless told not to";
    EXPECT_FALSE(CommandLine::parse({"--no-recording"}).recordSessions);
    // The default depends on the source: parse switches recording on, while a plainly constructed
    // CommandLine has it off.
    EXPECT_FALSE(CommandLine{}.recordSessions) << "a harness's own command line records nothing";

    // Besides missing and malformed values, the table fixes which options go together: a replay
    // accepts a size but refuses a script, a recording or a seed.
    const ParseCase cases[] = {
        {{"--frames"}, false},        {{"--frames", "-3"}, false}, {{"--frames", "ten"}, false},
        {{"--size", "450"}, false},   {{"--size", "0x800"}, false}, {{"--size", "450x800x2"}, false},
        {{"--seed", "x"}, false},     {{"--bogus"}, false},        {{"--help"}, true},
        {{"--size", "450x800"}, true}, {{}, true},
        {{"--record", "a.zrec", "--script", "s.txt"}, true}, {{"--replay", "a.zrec", "--size", "450x800"}, true},
        {{"--replay"}, false},        {{"--replay", "a.zrec", "--script", "s.txt"}, false},
        {{"--replay", "a.zrec", "--record", "b.zrec"}, false}, {{"--replay", "a.zrec", "--seed", "3"}, false},
        {{"--bug-report", "out.tar"}, true}, {{"--bug-report"}, false},
    };
    for (const auto& c : cases) {
        auto parsed = CommandLine::parse(c.args);
        EXPECT_EQ(parsed.error.empty(), c.ok) << (c.args.empty() ? "(none)" : c.args[0]) << ": " << parsed.error;
    }
}

class CountingScreen : public TestScreen {
public:
    void fixedUpdate(float dt) override {
        ++updates;
        lastDt = dt;
        // The base class still gets its step, so counting doesn't change how the screen behaves.
        TestScreen::fixedUpdate(dt);
    }
    void onQuit() override { quit = true; }
    int updates = 0;
    float lastDt = 0;
    bool quit = false;
};

TEST(AppTest, HeadlessRunStepsOncePerFrameAndWritesAPortraitPng) {
    // The process id keeps test processes that run side by side out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("zorv-app-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Paths::setAssetsDir(ZORV_ASSET_DIR);
    CommandLine cl;
    cl.headless = true;
    cl.frames = 30;
    cl.screenshot = (dir / "shot.png").string();
    cl.dataDir = (dir / "data").string();
    CountingScreen screen;
    {
        // The app lives in an inner scope and is gone before the results are read; the screen is
        // declared outside so that it outlives the app.
        App app(cl);
        EXPECT_EQ(app.run(screen), 0);
        EXPECT_EQ(app.frameCount(), 30);
    }
    EXPECT_EQ(screen.updates, 30);
    EXPECT_FLOAT_EQ(screen.lastDt, App::kStep);
    EXPECT_TRUE(screen.quit);

    SDL_Surface* loaded = IMG_Load(cl.screenshot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // A fixed 32-bit format lets each pixel be read as one Uint32, whatever format the PNG was
    // loaded in.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 720);
    EXPECT_EQ(s->h, 1280);
    std::set<Uint32> colours;
    // Every 16th pixel both ways gives 45 * 80 = 3600 samples. The pitch counts bytes, so it is
    // divided by 4 to step rows in whole pixels.
    for (int y = 0; y < s->h; y += 16)
        for (int x = 0; x < s->w; x += 16) colours.insert(static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x]);
    EXPECT_GT(colours.size(), 10u) << "the frame should show a background, a panel and text";
    SDL_FreeSurface(s);
    std::filesystem::remove_all(dir);
}

}  // namespace
