/*
 * Draws small scenes on a headless renderer and probes single pixels, and checks text layout on
 * its own. Most tests follow one path: begin a frame, draw, read the canvas back and compare
 * colours at points chosen inside and just outside each shape. The fixture opens a new renderer
 * for each of its tests, but the sprite painters and the assets folder are shared by the whole
 * process. A test that changes those therefore has to put them back.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <filesystem>
#include <gtest/gtest.h>

#include "engine/platform/Paths.h"
#include "engine/render/SpritePainters.h"
#include "support/PixelChecks.h"
#include "support/TempDir.h"

namespace {

using engine::Color;
using engine::RectF;
using testsupport::hex;
using testsupport::near;

// The 720 by 1280 size gives a canvas of the same measure, so the coordinates in the tests are
// canvas pixels.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Paths::setAssetsDir(ZORV_ASSET_DIR);
        SDL_Init(SDL_INIT_VIDEO);
        engine::RendererOptions o;
        o.headless = true;
        o.windowWidth = 720;
        o.windowHeight = 1280;
        ASSERT_TRUE(r.init(o));
    }
    void TearDown() override { r.shutdown(); }
    engine::Renderer r;
};

const Color kBg = Color::rgb8(10, 20, 30);
const Color kRed = Color::rgb8(230, 40, 40);
const Color kGreen = Color::rgb8(40, 200, 80);

TEST_F(RendererTest, CanvasFollowsTheScreenShapeWithinPhoneRange) {
    struct Case {
        int w, h, canvasH;
    };
    // The width stays 720 and the height follows the screen's shape within 1280 to 1728. For 1080
    // by 2340 it is 720 * 2340 / 1080 = 1560. For 600 by 1000 it would be 1200 and is raised to
    // 1280; for 100 by 1000 it would be 7200 and is cut to 1728.
    const Case cases[] = {{720, 1280, 1280}, {450, 800, 1280}, {1080, 2340, 1560}, {768, 1024, 1280},
                          {1280, 720, 1280} /* landscape: the design's shape between side bands */, {100, 1000, 1728},
                          {600, 1000, 1280}, {1080, 2400, 1600}};
    for (const Case& c : cases) {
        r.setScreenSize(c.w, c.h);
        EXPECT_EQ(r.canvasWidth(), 720);
        EXPECT_EQ(r.canvasHeight(), c.canvasH) << c.w << "x" << c.h;
    }
}

TEST_F(RendererTest, DrawsRectsRoundedRectsClipsAndGeometryWherePlaced) {
    r.beginFrame(kBg);
    r.fillRect(RectF{100, 100, 200, 100}, kRed);
    r.fillRoundedRect(RectF{400, 100, 200, 100}, 40, kGreen);
    // Reaches only to x = 150, while the rectangle drawn through it runs on to 300.
    r.pushClip(RectF{0, 300, 150, 200});
    r.fillRect(RectF{100, 300, 200, 50}, kRed);
    r.popClip();
    std::vector<engine::Vertex2D> tri = {{{100, 600}, kGreen, {0, 0}}, {{300, 600}, kGreen, {0, 0}},
                                         {{100, 800}, kGreen, {0, 0}}};
    r.drawGeometry(tri);
    const glm::vec2 diamond[4] = {{500, 600}, {600, 700}, {500, 800}, {400, 700}};
    r.drawQuad(diamond, kRed);
    r.endFrame();
    engine::Picture p = r.readPixels();
    r.savePng(testsupport::artifactPath("renderer-shapes.png"));

    struct Probe {
        int x, y;
        Color want;
    };
    // Points sit close to the edges they test. The corner arc of the rounded rectangle is centred
    // at 440,140 with radius 40, and 402,102 is about 54 away, so it is empty. The triangle's long
    // side is x + y = 900: 120,620 is inside and 280,780 is beyond. The point 410,610 is in the
    // diamond's bounding box but outside its sides, so a quad filled as a box would show.
    const Probe probes[] = {
        {150, 150, kRed},   {99, 150, kBg},     {301, 150, kBg},   {150, 99, kBg},  // plain rect edges
        {500, 150, kGreen}, {402, 102, kBg},    {598, 198, kBg},   {402, 150, kGreen},  // rounded corners empty
        {140, 320, kRed},   {160, 320, kBg},                                              // cut at the clip
        {120, 620, kGreen}, {280, 780, kBg},                                              // triangle half
        {500, 700, kRed},   {410, 610, kBg},                                              // rotated quad
    };
    for (const Probe& pr : probes)
        EXPECT_TRUE(near(p.pixel(pr.x, pr.y), pr.want))
            << pr.x << "," << pr.y << " is " << hex(p.pixel(pr.x, pr.y)) << " want " << hex(pr.want);
}

TEST_F(RendererTest, DirectDrawingKeepsOrderWithSdlDrawing) {
    // 3D code draws triangles through SDL itself; the UI drawn after must land on top, and before under.
    r.beginFrame(kBg);
    r.fillRect(RectF{0, 0, 200, 200}, kRed);
    SDL_Vertex v[3] = {{{0, 0}, {40, 200, 80, 255}, {0, 0}}, {{400, 0}, {40, 200, 80, 255}, {0, 0}},
                       {{0, 400}, {40, 200, 80, 255}, {0, 0}}};
    // Goes straight to SDL, past the renderer's own calls. The red rectangle must have been handed
    // over by then, or it would end up above this triangle.
    SDL_RenderGeometry(r.sdl(), nullptr, v, 3, nullptr, 0);
    r.fillRect(RectF{100, 100, 20, 20}, kRed);
    // Reading back in the middle of a frame has to include everything drawn so far.
    engine::Picture p = r.readPixels();
    EXPECT_TRUE(near(p.pixel(50, 50), kGreen)) << "SDL's triangle over the earlier rect: " << hex(p.pixel(50, 50));
    EXPECT_TRUE(near(p.pixel(110, 110), kRed)) << "the later rect over the triangle: " << hex(p.pixel(110, 110));
}

TEST_F(RendererTest, FullScreenPicturesKeepTheirPlaceAmongOtherDrawing) {
    // An opaque picture over the whole canvas may be held back until something else draws;
    // the frame must come out as if everything were drawn at once, in order.
    engine::SpritePainters::add("Test/red", [] { return engine::Picture(8, 8, kRed); });
    engine::SpritePainters::add("Test/green", [] { return engine::Picture(8, 8, kGreen); });
    const engine::Sprite* red = r.sprite("Test/red");
    const engine::Sprite* green = r.sprite("Test/green");
    ASSERT_TRUE(red && green);
    const RectF all{0, 0, float(r.canvasWidth()), float(r.canvasHeight())};
    // Each call reads the whole canvas back, so it also brings out a picture that was being held.
    auto pixel = [&](int x, int y) { return r.readPixels().pixel(x, y); };

    r.beginFrame(kBg);
    r.drawSprite(*red, all);
    EXPECT_TRUE(near(pixel(600, 1000), kRed)) << "read back before anything else is drawn";
    r.endFrame();

    r.beginFrame(kBg);
    r.drawSprite(*red, all);
    SDL_Vertex v[3] = {{{0, 0}, {40, 200, 80, 255}, {0, 0}}, {{400, 0}, {40, 200, 80, 255}, {0, 0}},
                       {{0, 400}, {40, 200, 80, 255}, {0, 0}}};
    SDL_RenderGeometry(r.sdl(), nullptr, v, 3, nullptr, 0);
    EXPECT_TRUE(near(pixel(50, 50), kGreen)) << "SDL drawing lands over the picture: " << hex(pixel(50, 50));
    EXPECT_TRUE(near(pixel(600, 1000), kRed)) << hex(pixel(600, 1000));
    r.endFrame();

    r.beginFrame(kBg);
    // The clip is gone again before anything else is drawn. A picture held back past that point
    // must still be cut at x = 360, which the probe at 600 checks.
    r.pushClip(RectF{0, 0, 360, 1280});
    r.drawSprite(*red, all);
    r.popClip();
    // Covers only the top 100 rows, so the probes at y = 500 still see what the clipped picture
    // left.
    r.drawSprite(*green, RectF{0, 0, 720, 100}, Color::white());
    EXPECT_TRUE(near(pixel(100, 500), kRed));
    EXPECT_TRUE(near(pixel(600, 500), kBg)) << "the clip still holds: " << hex(pixel(600, 500));
    r.endFrame();

    // Two full pictures in a row: holding the second must not lose the order, and the rectangle
    // comes above both.
    r.beginFrame(kBg);
    r.drawSprite(*red, all);
    r.drawSprite(*green, all);
    r.fillRect(RectF{100, 100, 20, 20}, kRed);
    EXPECT_TRUE(near(pixel(600, 1000), kGreen)) << "the later picture covers the earlier";
    EXPECT_TRUE(near(pixel(110, 110), kRed)) << "and the rect lands on top";
    r.endFrame();
    engine::SpritePainters::remove("Test/red");
    engine::SpritePainters::remove("Test/green");
}

TEST_F(RendererTest, PaintedSpritesAreMadeOnceAndDrawnTinted) {
    int paints = 0;
    // The painter refers to a local counter, so it has to be removed before the test ends.
    engine::SpritePainters::add("Test/ring", [&] {
        ++paints;
        engine::Picture pic(64, 32);
        pic.fillRoundedRect(0, 0, 64, 32, 8, engine::Paint::solid(Color::white()));
        return pic;
    });
    const engine::Sprite* s = r.sprite("Test/ring");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 64);
    EXPECT_EQ(s->height, 32);
    // The same pointer comes back and the painter isn't run again: the sprite is made at the first
    // request and kept.
    EXPECT_EQ(r.sprite("Test/ring"), s);
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(r.sprite("Test/no-such-sprite"), nullptr);

    r.beginFrame(kBg);
    // A white picture takes on the tint exactly. Drawn at twice its size, its corner radius
    // becomes 16, which leaves 11,11 empty.
    r.drawSprite(*s, RectF{10, 10, 128, 64}, kRed);
    // A negative width runs left from x = 400 to 336, so the probe at 370 is inside.
    r.drawSprite(*s, RectF{400, 10, -64, 32}, kGreen);  // mirrored
    engine::Picture p = r.readPixels();
    EXPECT_TRUE(near(p.pixel(70, 40), kRed)) << hex(p.pixel(70, 40));
    EXPECT_TRUE(near(p.pixel(11, 11), kBg)) << "rounded corner stays empty";
    EXPECT_TRUE(near(p.pixel(370, 25), kGreen)) << hex(p.pixel(370, 25));
    engine::SpritePainters::remove("Test/ring");
}

TEST_F(RendererTest, UnchangedTextIsNotRasterisedAgain) {
    engine::TextStyle st;
    st.size = 32;
    long before = r.textRasterisations();
    for (int frame = 0; frame < 5; ++frame) {
        r.beginFrame(kBg);
        r.drawText("Score 100", st, RectF{0, 0, 720, 100});
        // Set after the draw, so it colours the next frame's text. The text and its size stay the
        // same, so one rasterisation serves all five frames.
        st.color = frame % 2 ? kRed : Color::white();  // plain colour changes only tint
        r.endFrame();
    }
    EXPECT_EQ(r.textRasterisations() - before, 1);
    r.beginFrame(kBg);
    r.drawText("Score 101", st, RectF{0, 0, 720, 100});
    st.size = 40;
    r.drawText("Score 101", st, RectF{0, 0, 720, 100});
    r.endFrame();
    // One for the first text, one for the new words and one for the new size.
    EXPECT_EQ(r.textRasterisations() - before, 3);
}

TEST_F(RendererTest, TextIsDrawnInItsBoxWithRichColourRunsAndOutline) {
    engine::TextStyle st;
    st.font = "display";
    st.size = 64;
    st.outline = 3;
    // Pins the text to the box's top left corner, so the letters fall in the area scanned below.
    st.hAlign = engine::HAlign::Left;
    st.vAlign = engine::VAlign::Top;
    r.beginFrame(kBg);
    // The tag colours only RED; WHITE takes the style's own colour.
    r.drawText("<color=#ff0000>RED</color> WHITE", st, RectF{20, 20, 680, 100});
    engine::TextStyle ui;
    ui.size = 28;
    ui.wrap = true;
    r.drawText("A long label that has to wrap over several lines inside a narrow box", ui,
               RectF{20, 200, 300, 300});
    r.endFrame();
    r.savePng(testsupport::artifactPath("renderer-text.png"));
    engine::Picture p = r.readPixels();
    // Glyph edges are blended, so the test counts clearly coloured pixels instead of probing fixed
    // points, which would depend on the letter shapes.
    int red = 0, white = 0, dark = 0;
    for (int y = 20; y < 120; ++y)
        for (int x = 20; x < 700; ++x) {
            Color c = p.pixel(x, y);
            if (c.r8() > 230 && c.g8() < 30 && c.b8() < 30) ++red;
            if (c.r8() > 240 && c.g8() > 240 && c.b8() > 240) ++white;
            if (near(c, st.outlineColor, 4)) ++dark;
        }
    EXPECT_GT(red, 200);
    EXPECT_GT(white, 200);
    EXPECT_GT(dark, 200) << "outline drawn";
    // Nothing of the wrapped label leaks right of its 300 px box.
    int outside = 0, inside = 0;
    // The box runs from x = 20 to 320, so a changed pixel at 320 or beyond has leaked. The
    // tolerance of 20 passes over faint differences from the background.
    for (int y = 200; y < 500; ++y)
        for (int x = 20; x < 720; ++x)
            if (!near(p.pixel(x, y), kBg, 20)) (x >= 320 ? outside : inside)++;
    EXPECT_GT(inside, 300);
    EXPECT_EQ(outside, 0);
}

// Layout needs no renderer, so this stands outside the fixture and sets the assets folder itself.
TEST(TextLayoutTest, MeasuresWrapsAndReadsColourTags) {
    engine::Paths::setAssetsDir(ZORV_ASSET_DIR);
    engine::TextStyle st;
    st.size = 30;
    auto one = engine::TextLayout::build("Hello", st);
    auto two = engine::TextLayout::build("Hello Hello", st);
    ASSERT_EQ(one.lines.size(), 1u);
    EXPECT_GT(one.width, 30);
    // Two words and a space. The factor 1.8 leaves room for how the font spaces its letters.
    EXPECT_GT(two.width, one.width * 1.8f);
    EXPECT_NEAR(two.height, one.height, 0.5f);

    st.wrap = true;
    // One and a half words wide: one Hello fits and two don't, so each gets its own line.
    auto wrapped = engine::TextLayout::build("Hello Hello Hello", st, one.width * 1.5f);
    EXPECT_EQ(wrapped.lines.size(), 3u);
    EXPECT_GT(wrapped.height, one.height * 2.5f);
    EXPECT_LE(wrapped.width, one.width * 1.5f);
    auto lines = engine::TextLayout::build("a\nb\nc", st, 0);
    EXPECT_EQ(lines.lines.size(), 3u);

    // Wrapping is still on, but no width is passed and the text stays on one line. The tag splits
    // it into three runs, and only the middle one is checked for a colour of its own.
    auto rich = engine::TextLayout::build("x <color=#00ff00>green</color> y", st);
    EXPECT_TRUE(rich.hasColorRuns);
    ASSERT_EQ(rich.lines[0].runs.size(), 3u);
    ASSERT_TRUE(rich.lines[0].runs[1].color.has_value());
    EXPECT_EQ(*rich.lines[0].runs[1].color, Color::rgb8(0, 255, 0));
    EXPECT_EQ(engine::TextLayout::plain("x <color=#00ff00>green</color> y"), "x green y");
    EXPECT_EQ(engine::TextLayout::plain("a <b> c"), "a <b> c");  // unknown tags stay text

    // No text takes no room at all, not even the height of a line.
    auto empty = engine::TextLayout::build("", st);
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, 0);
}

}  // namespace

// The file is 6 by 4 and the painted pictures are 8 by 8, so the size alone tells which source was
// used. The second name has a painter but no file and covers the fallback.
TEST_F(RendererTest, APictureFileInThePackageWinsOverAPaintedOneOfTheSamePath) {
    testsupport::TempDir assets("sprites");
    std::filesystem::create_directories(assets.path() / "Test");
    ASSERT_TRUE(engine::Picture(6, 4, kGreen).savePng(assets.file("Test/both.png")));
    engine::Paths::setAssetsDir(assets.str());
    engine::SpritePainters::add("Test/both", [] { return engine::Picture(8, 8, kRed); });
    engine::SpritePainters::add("Test/paintedOnly", [] { return engine::Picture(8, 8, kRed); });
    // Both are looked up while the assets folder still points at the temporary one and the
    // painters are registered.
    const engine::Sprite* both = r.sprite("Test/both");
    const engine::Sprite* painted = r.sprite("Test/paintedOnly");
    engine::SpritePainters::remove("Test/both");
    engine::SpritePainters::remove("Test/paintedOnly");
    // Restored before the assertions, because a failing one leaves the test at once and later
    // tests would look in the wrong folder.
    engine::Paths::setAssetsDir(ZORV_ASSET_DIR);
    ASSERT_NE(both, nullptr);
    ASSERT_NE(painted, nullptr);
    // The sprites are still read after their painters are gone: removing a painter doesn't take
    // back what was already made.
    EXPECT_EQ(both->width, 6) << "the file's picture, not the painter's";
    EXPECT_EQ(both->height, 4);
    EXPECT_EQ(painted->width, 8) << "without a file the painter still paints";
}
