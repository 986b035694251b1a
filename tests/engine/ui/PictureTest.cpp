/*
 * Renders small scenes off screen and checks single pixels to prove that images, clips, fades,
 * fills, masks and text end up where their rects say. A test builds a UITestScene with a renderer,
 * calls frame() to draw it and read the picture back, then compares chosen points with expected
 * colours. Rects are laid out with y up while picture rows count down from the top, so expected
 * points are converted by hand. Frames are also saved as PNG artifacts to look at; no check reads
 * those.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HollowMask.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "support/PixelChecks.h"

namespace {

using engine::Color;
using engine::GameObject;
using testsupport::hex;
using testsupport::near;
using uitest::UITestScene;

// Has to equal the colour UITestScene::frame() clears with, or each check for "nothing drawn here"
// fails.
const Color kBg = Color::rgb8(10, 20, 30);
const Color kRed = Color::rgb8(229, 72, 77);
const Color kGreen = Color::rgb8(69, 196, 90);
const Color kPanel = Color::rgb8(51, 69, 110);

struct Probe {
    int x, y;  // canvas pixels, top-left origin
    Color want;
    const char* what;
};

// Checks continue after a miss, so one run lists all the wrong points along with the colour found
// and the colour wanted.
void expectPixels(const engine::Picture& p, std::initializer_list<Probe> probes) {
    for (const Probe& pr : probes)
        EXPECT_TRUE(near(p.pixel(pr.x, pr.y), pr.want))
            << pr.what << " at " << pr.x << "," << pr.y << ": " << hex(p.pixel(pr.x, pr.y)) << " want "
            << hex(pr.want);
}

TEST(UIPicture, ButtonsDrawWhereTheirRectsSayHiddenOnesDoNotAndClipsCut) {
    UITestScene s(true);
    // A red button 300 x 110, 60 above the bottom edge: canvas x 210..510, y 1110..1220.
    GameObject* btn = UITestScene::make("Buy", s.canvasObject, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {300, 110});
    auto* img = btn->AddComponent<engine::Image>();
    // Each shape has a colour unlike the background, so a probe tells drawn from not drawn without
    // looking at its neighbours.
    img->setColor(kRed);
    img->setRadius(20);
    // A hidden green one in the middle.
    auto* hidden = UITestScene::box("Hidden", s.canvasObject, {0, 0}, {200, 200}, kGreen);
    // The box covers canvas x 260..460 and y 540..740 and nothing else overlaps it, so the
    // background at its centre proves it was skipped.
    hidden->gameObject().SetActive(false);
    // A clip 200 x 100 at the top-left (canvas 0..200, 0..100) with a wider child.
    GameObject* clip = UITestScene::make("Clip", s.canvasObject, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {200, 100});
    // The child reaches x 400 and the clip ends at 200, so x 100 must show the child and x 300,
    // still within the child's own rect, must not.
    clip->AddComponent<engine::RectMask>();
    UITestScene::make("Wide", clip, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {400, 60})->AddComponent<engine::Image>()->setColor(kGreen);
    // A faded panel: half alpha over the background.
    auto* faded = UITestScene::box("Faded", s.canvasObject, {0, 300}, {100, 100}, Color::white());
    // The alpha is set on the group while the image itself stays opaque white, so the blend shows
    // the group's alpha reaching the image.
    faded->gameObject().AddComponent<engine::CanvasGroup>()->setAlpha(0.5f);

    engine::Picture p = s.frame();
    s.renderer->savePng(testsupport::artifactPath("ui-buttons-and-clips.png"));
    // White at half alpha over the background, rounded down by integer division: (132, 137, 142).
    const Color half = Color::rgb8((10 + 255) / 2, (20 + 255) / 2, (30 + 255) / 2);
    // The button probes lie 5 pixels either side of an edge, clear of edge smoothing. The corner
    // probe is 1 pixel inside the rect but about 27 from the arc's centre at (230, 1130), beyond
    // the radius of 20.
    expectPixels(p, {
                        {360, 1165, kRed, "button centre"},
                        {215, 1165, kRed, "button left inside"},
                        {205, 1165, kBg, "left of the button"},
                        {515, 1165, kBg, "right of the button"},
                        {360, 1105, kBg, "above the button"},
                        {211, 1111, kBg, "rounded corner"},
                        {360, 640, kBg, "hidden button not drawn"},
                        {100, 30, kGreen, "child inside the clip"},
                        {300, 30, kBg, "child cut at the clip"},
                        {360, 340, half, "half faded"},
                    });
    // Showing it draws it.
    hidden->gameObject().SetActive(true);
    // No engine tick comes between, so the switch must show in the very next frame drawn.
    p = s.frame();
    expectPixels(p, {{360, 640, kGreen, "shown button"}});
}

TEST(UIPicture, FillsMasksAndMirroredSpritesDraw) {
    UITestScene s(true);
    // Horizontal fill from the left at 25 %: canvas x 100..500 -> 100..200 drawn.
    GameObject* bar = UITestScene::make("Bar", s.canvasObject, {0, 1}, {0, 1}, {0, 1}, {100, -100}, {400, 40});
    auto* fill = bar->AddComponent<engine::Image>();
    fill->setColor(kGreen);
    fill->setFillMethod(engine::Image::FillMethod::Horizontal);
    // No fill origin is set on any of these images, so the default starting sides are tested too.
    fill->setFillAmount(0.25f);
    // Vertical fill from the bottom at half: canvas y 200..400 -> 300..400.
    GameObject* col = UITestScene::make("Col", s.canvasObject, {0, 1}, {0, 1}, {0, 1}, {600, -200}, {40, 200});
    auto* vfill = col->AddComponent<engine::Image>();
    vfill->setColor(kGreen);
    vfill->setFillMethod(engine::Image::FillMethod::Vertical);
    vfill->setFillAmount(0.5f);
    // Radial fill clockwise from the top, a quarter: the upper-right quadrant only.
    GameObject* pie = UITestScene::make("Pie", s.canvasObject, {0, 1}, {0, 1}, {0, 1}, {100, -300}, {200, 200});
    auto* radial = pie->AddComponent<engine::Image>();
    radial->setColor(kRed);
    radial->setFillMethod(engine::Image::FillMethod::Radial360);
    // The pie's centre is at canvas (200, 400). Probes 50 away from it in three quadrants tell a
    // clockwise quarter from a counterclockwise one and from a larger fill.
    radial->setFillAmount(0.25f);
    // A dim mask over the lower half with a hole round a panel.
    GameObject* panel = UITestScene::make("Panel", s.canvasObject, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 300},
                                          {200, 100});
    panel->AddComponent<engine::Image>()->setColor(kPanel);
    // Anchored to the lower half of the canvas, y 640..1280 in the picture, and made after the
    // panel. The panel lies wholly inside that area, so its colour can show only through the hole.
    GameObject* dim = UITestScene::make("Dim", s.canvasObject, {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* mask = dim->AddComponent<engine::HollowMask>();
    // Fully opaque, so covered points are pure black and need no blended colour worked out.
    mask->setColor(Color{0, 0, 0, 1});
    mask->setTarget(panel->rectTransform());
    engine::Picture p = s.frame();
    s.renderer->savePng(testsupport::artifactPath("ui-fills-and-mask.png"));
    expectPixels(p, {
                        {150, 120, kGreen, "filled part"},
                        {250, 120, kBg, "unfilled part"},
                        {620, 350, kGreen, "lower half of the column"},
                        {620, 250, kBg, "upper half of the column"},
                        {250, 350, kRed, "pie upper right"},
                        {150, 350, kBg, "pie upper left"},
                        {250, 450, kBg, "pie lower right"},
                        {360, 980, kPanel, "panel seen through the hole"},
                        {360, 1200, Color::black(), "dimmed outside the hole"},
                        {100, 900, Color::black(), "dimmed left of the hole"},
                        {360, 500, kBg, "above the dim layer"},
                    });
}

TEST(UIPicture, TextDrawsInItsRectAndIsNotRasterisedAgain) {
    UITestScene s(true);
    GameObject* o = UITestScene::make("Title", s.canvasObject, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -40}, {520, 80});
    auto* t = o->AddComponent<engine::Text>();
    t->setFont("display");
    t->setFontSize(64);
    t->setOutline(3, Color::rgb8(20, 27, 46));
    t->setText("GUN <color=#ffd23f>MERGE</color>");
    // The first frame may rasterise the text. The count is taken after it, so the later checks
    // measure only what is added.
    s.frame();
    long after = s.renderer->textRasterisations();
    for (int i = 0; i < 5; ++i) s.frame();
    EXPECT_EQ(s.renderer->textRasterisations(), after);
    // Only the alpha differs, and the tint is applied when drawing, so the count must stay the
    // same.
    t->setColor(Color{1, 1, 1, 0.5f});  // a fade keeps the texture
    engine::Picture p = s.frame();
    EXPECT_EQ(s.renderer->textRasterisations(), after);
    t->setText("GUN MERGE!");
    p = s.frame();
    // New text costs exactly one more rasterisation; more would mean that a single change is drawn
    // repeatedly.
    EXPECT_EQ(s.renderer->textRasterisations(), after + 1);
    s.renderer->savePng(testsupport::artifactPath("ui-title.png"));
    int ink = 0, outside = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 720; ++x) {
            // The wider tolerance of 12 counts pixels that barely differ from the background as
            // not drawn.
            bool drawn = !near(p.pixel(x, y), kBg, 12);
            // The rect in picture coordinates: 520 wide around x 360 gives 100..620, and 40 below
            // the top edge with a height of 80 gives 40..120.
            bool inRect = x >= 100 && x < 620 && y >= 40 && y < 120;
            // Both counters are plain ints, so the conditional yields the chosen variable itself
            // and the increment changes it.
            if (drawn) (inRect ? ink : outside)++;
        }
    EXPECT_GT(ink, 1000);
    // The outline counts as ink too, so it has to stay inside the rect along with the letters.
    EXPECT_EQ(outside, 0);
}

}  // namespace
