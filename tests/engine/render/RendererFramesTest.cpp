// One way of drawing: a frame is redrawn only where it differs from the last one, not at
// all when it repeats, and a window shows exactly the canvas the headless build draws.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/platform/Paths.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"

namespace {

using engine::Color;
using engine::Picture;
using engine::RectF;

// A scene of every kind of drawing step, its moving parts placed by `t`.
void drawScene(engine::Renderer& r, int t) {
    r.beginFrame(Color::rgb8(12, 18, 40));
    r.fillGradient(RectF{0, 0, 720, 300}, Color::rgb8(40, 60, 120), Color::rgb8(12, 18, 40));
    r.fillRoundedRectOutlined(RectF{40, 340, 640, 400}, 30, Color::rgb8(250, 200, 60), RectF{48, 348, 624, 384}, 24,
                              Color::rgb8(30, 40, 80));
    r.fillRect(RectF{float(60 + 7 * t), 400, 120, 90}, Color{0.9f, 0.2f, 0.2f, 0.6f});  // moves
    r.fillRoundedRect(RectF{500, float(900 + 3 * t), 160, 100}, 40, Color::rgb8(40, 200, 90));  // moves
    // Without the picture both sprites are left out of each scene alike, so comparisons between
    // renderers still hold.
    if (const engine::Sprite* s = r.sprite("Sprites/food_3")) {
        r.drawSprite(*s, RectF{300, 520, 160, 120});
        // A negative width extends left from x. At t = 0 it covers -20 to 100, partly off the
        // canvas; at t = 2 it covers 2 to 122.
        r.drawSprite(*s, RectF{float(100 + 11 * t), 1100, -120, 90}, Color{1, 1, 1, 0.5f});  // moves, mirrored
    }
    // The fill below spans 720 by 300, but only the 360 by 100 inside the clip may appear. A
    // partial redraw has to respect this clip as well as its own limits.
    r.pushClip(RectF{0, 760, 360, 100});
    r.fillRect(RectF{0, 700, 720, 300}, Color::rgb8(90, 30, 150));
    r.popClip();
    // Only the right corner moves, so the shape changes while its other three points stay.
    const glm::vec2 quad[4] = {{600, 100}, {700, float(150 + 2 * t)}, {650, 250}, {550, 200}};
    r.drawQuad(quad, Color::rgb8(250, 250, 250));
    engine::TextStyle style;
    style.size = 40;
    style.color = Color::rgb8(255, 230, 120);
    // Odd and even frames show different text, so each step of t changes the label too.
    r.drawText(t % 2 ? "120.1k" : "120.2k", style, RectF{60, 40, 300, 60});
    r.endFrame();
}

// Forces alpha to opaque on both sides, so only colour is compared. It stops at the first
// difference and leaves its place in `where`, which is untouched when the pictures match.
bool samePixels(const Picture& a, const Picture& b, std::string& where) {
    if (a.width() != b.width() || a.height() != b.height()) {
        where = "size differs";
        return false;
    }
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixels()[size_t(y * a.width() + x)] | 0xff000000u) != (b.pixels()[size_t(y * b.width() + x)] | 0xff000000u)) {
                where = "first difference at " + std::to_string(x) + "," + std::to_string(y);
                return false;
            }
    return true;
}

class RendererFramesTest : public ::testing::Test {
protected:
    // The dummy driver gives windows without a display and has to be chosen before SDL_Init. A
    // failed assertion here keeps the test body from running.
    void SetUp() override {
        engine::Paths::setAssetsDir(ZORV_ASSET_DIR);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static bool open(engine::Renderer& r, bool headless, int w = 720, int h = 1280) {
        engine::RendererOptions o;
        o.headless = headless;
        o.windowWidth = w;
        o.windowHeight = h;
        return r.init(o);
    }
};

TEST_F(RendererFramesTest, AFrameRedrawnWhereItChangedEqualsTheSameFrameDrawnWhole) {
    engine::Renderer moving, fresh;
    ASSERT_TRUE(open(moving, true));
    // Six frames on one renderer, each building on the canvas the last one left. Anything not
    // redrawn where it should be would survive into the picture read below.
    for (int t = 0; t < 6; ++t) drawScene(moving, t);
    Picture partial = moving.readPixels();
    // Read before shutdown. Drawing all six frames whole would take 720 * 1280 * 6 = 5529600
    // pixels; the bound is half of that.
    const long long pixels = moving.pixelsDrawn();
    moving.shutdown();
    // Later frames redrew only their changed parts.
    EXPECT_LT(pixels, 720LL * 1280 * 3);

    ASSERT_TRUE(open(fresh, true));
    // The first frame of a new renderer has no earlier one to build on, so it is drawn whole. It
    // uses t = 5, the last step of the loop above.
    drawScene(fresh, 5);
    std::string where;
    EXPECT_TRUE(samePixels(partial, fresh.readPixels(), where)) << where;
}

TEST_F(RendererFramesTest, AFrameThatRepeatsTheLastIsNotDrawnAgain) {
    engine::Renderer r;
    ASSERT_TRUE(open(r, true));
    drawScene(r, 2);
    Picture first = r.readPixels();
    // Taken as a baseline after the first frame, so the two repeats must add nothing to it.
    const long drawn = r.framesDrawn();
    drawScene(r, 2);
    drawScene(r, 2);
    EXPECT_EQ(r.framesDrawn(), drawn);
    EXPECT_EQ(r.framesRepeated(), 2);
    std::string where;
    EXPECT_TRUE(samePixels(first, r.readPixels(), where)) << where;
    drawScene(r, 3);  // a change is drawn
    EXPECT_EQ(r.framesDrawn(), drawn + 1);
}

TEST_F(RendererFramesTest, TheWindowShowsTheHeadlessPictureThroughEveryFrame) {
    engine::Renderer window, headless;
    ASSERT_TRUE(open(window, false));
    ASSERT_TRUE(window.hasWindow());
    for (int t = 0; t < 4; ++t) drawScene(window, t);
    // The window has the canvas's own size here, so its pixels can be compared one for one,
    // without scaling.
    Picture shown = window.readWindowPixels();
    Picture canvas = window.readPixels();
    window.shutdown();
    ASSERT_TRUE(open(headless, true));
    // Only the last frame is drawn here, so agreement also shows that the window kept nothing from
    // frames 0 to 2.
    drawScene(headless, 3);
    std::string where;
    EXPECT_TRUE(samePixels(shown, canvas, where)) << "window against its canvas: " << where;
    EXPECT_TRUE(samePixels(shown, headless.readPixels(), where)) << "window against headless: " << where;
}

TEST_F(RendererFramesTest, ALetterboxedWindowShowsTheCanvasScaledBetweenBlackBands) {
    engine::Renderer window;
    ASSERT_TRUE(open(window, false, 1600, 1280));  // landscape: the widest canvas, bands left and right
    drawScene(window, 1);
    Picture shown = window.readWindowPixels();
    ASSERT_EQ(shown.width(), 1600);
    const int canvasW = window.canvasWidth(), canvasH = window.canvasHeight();
    // The smaller ratio fits the whole canvas. With a 720 by 1280 canvas that is min(2.22, 1) = 1,
    // and each band is (1600 - 720) / 2 = 440 wide.
    const float scale = std::min(1600.0f / float(canvasW), 1280.0f / float(canvasH));
    const int bandW = int((1600 - canvasW * scale) / 2);
    ASSERT_GT(bandW, 20);
    Picture canvas = window.readPixels();
    // Drops alpha and leaves red, green and blue from high to low.
    auto rgb = [](uint32_t p) { return p & 0x00ffffffu; };
    // Row 640 at columns 5 and 1594: near the outer edges, well inside the two bands.
    EXPECT_EQ(rgb(shown.pixels()[size_t(640 * 1600 + 5)]), 0u);
    EXPECT_EQ(rgb(shown.pixels()[size_t(640 * 1600 + 1594)]), 0u);
    // Inside the panel, in canvas and window terms.
    const uint32_t inCanvas = canvas.pixels()[size_t(700 * canvasW + 100)];
    EXPECT_EQ(rgb(inCanvas), 0x1e2850u);
    // The same point in the window: with a scale of 1 and a band of 440 it is 540,700.
    const int wx = bandW + int(100 * scale), wy = int(700 * scale);
    EXPECT_EQ(rgb(shown.pixels()[size_t(wy * 1600 + wx)]), rgb(inCanvas));
}

}  // namespace
