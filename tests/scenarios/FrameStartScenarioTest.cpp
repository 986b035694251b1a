// The game boots headless into the main scene; a pop-up page opens with its pop-in
// and mask, a toast shows, and the picture shows all three.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ZorvGame.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Picture.h"
#include "engine/ui/CanvasGroup.h"
#include "frame/FrameScene.h"
#include "frame/pages/MaskManager.h"
#include "frame/pages/ToastMessage.h"
#include "frame/pages/UIManager.h"
#include "main/board/MainUI.h"
#include "support/GameHarness.h"

namespace {

// Checks a game's start from the steps MainUI recorded, then follows one pop-up and one toast by
// frame count and reads single pixels from the drawn picture. ScenarioNoticePage has no code
// beyond its component macro; it gives the JSON in kNoticePage a page component to name. The test
// writes that JSON to an overlay before it asks UIManager for the page. Each frames() call moves
// pop-in, mask and toast on together, so changing one count shifts the checks after it.
class ScenarioNoticePage : public UIBase {
    ZORV_COMPONENT(ScenarioNoticePage)
};

}  // namespace

ZORV_REGISTER_COMPONENT(ScenarioNoticePage)

namespace {

// The pixel checks in the test depend on this layout and its colours: #33456e for the panel,
// #45c45a for the button. Move or recolour either and the sampled points or expected values must
// follow.
const char* kNoticePage = R"({
  "name": "ScenarioNotice",
  "rect": { "anchor": "center", "pos": [0, 40], "size": [600, 520] },
  "components": [ { "type": "Image", "color": "#33456e", "radius": 24, "outline": 4, "outlineColor": "#141b2e" },
                  { "type": "ScenarioNoticePage", "mUIType": "Pop", "popShow": true } ],
  "children": [
    { "name": "Ribbon", "rect": { "anchor": "top", "pos": [0, 30], "size": [460, 96] },
      "components": [ { "type": "Image", "color": "#45c45a", "radius": 20, "outline": 4, "outlineColor": "#145c22" } ],
      "children": [ { "name": "Title", "rect": { "anchor": "stretch", "size": [0, 0] },
        "components": [ { "type": "Text", "text": "WELCOME BACK", "size": 44, "font": "display", "color": "#ffffff",
                          "outline": 3, "outlineColor": "#145c22" } ] } ] },
    { "name": "Body", "rect": { "anchor": "center", "pos": [0, 30], "size": [520, 160] },
      "components": [ { "type": "Text", "text": "Your guns kept earning while you were away.", "size": 30,
                        "color": "#c9d3ea", "wrap": true } ] },
    { "name": "Close", "rect": { "anchor": "top-right", "pos": [10, 10], "size": [64, 64] },
      "components": [ { "type": "Image", "color": "#e5484d", "radius": 32, "outline": 4, "outlineColor": "#6e1114" } ],
      "children": [ { "name": "X", "rect": { "anchor": "stretch", "size": [0, 0] },
        "components": [ { "type": "Text", "text": "X", "size": 34, "font": "display", "color": "#ffffff" } ] } ] },
    { "name": "btnOk", "rect": { "anchor": "bottom", "pos": [0, 48], "size": [320, 110] },
      "components": [ { "type": "Image", "color": "#45c45a", "radius": 28, "outline": 4, "outlineColor": "#145c22" },
                      { "type": "Button" } ],
      "children": [ { "name": "Label", "rect": { "anchor": "stretch", "size": [0, 0] },
        "components": [ { "type": "Text", "text": "COLLECT", "size": 44, "font": "display", "color": "#ffffff",
                          "outline": 3, "outlineColor": "#145c22" } ] } ] }
  ]
})";

TEST(FrameStartScenario, BootsIntoMainThenShowsAPopPageWithMaskAndAToast) {
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    auto* game = h.gameAs<ZorvGame>();
    ASSERT_NE(game, nullptr);

    // Started into Main, through the main screen page's start sequence.
    ASSERT_NE(game->mainRoot(), nullptr);
    for (const char* layer : {"FixedUI", "NormalUI", "PopUI", "PopTopUI", "ToastPopUI", "Main Camera"})
        EXPECT_NE(game->mainRoot()->Find(layer), nullptr) << layer;
    ASSERT_NE(MainUI::instance(), nullptr);
    EXPECT_TRUE(MainUI::instance()->isInitialised());
    const auto& steps = MainUI::instance()->stepsRun();
    // Position of a step in the recorded order; a step that never ran gets steps.size(), one past
    // the last.
    auto at = [&](const char* s) { return std::find(steps.begin(), steps.end(), s) - steps.begin(); };
    EXPECT_LT(at("shootDefines"), at("weaponTable"));
    EXPECT_LT(at("text"), at("playerRecord"));
    EXPECT_LT(at("setSignStatus"), at("initialised"));
    EXPECT_LT(at("initialised"), at("gameEnter"));
    // Proves that gameEnter ran at all, since a missing step would equal size(). With the two
    // checks above, it also proves that setSignStatus and initialised ran.
    EXPECT_LT(at("gameEnter"), static_cast<long>(steps.size()));

    AssetOverlay assets;  // adds the test page to the package
    // Must come before OpenUI, which asks for the page by this same name; maskOf uses the name
    // again later.
    assets.writePrefab("ScenarioNotice", kNoticePage);
    UIBase* page = UIManager::_Instance().OpenUI("ScenarioNotice");
    ASSERT_NE(page, nullptr);
    h.frames(1);
    ASSERT_NE(ToastMessage::showToast("Not enough gems!"), nullptr);
    h.frames(18);
    // Taken 19 frames after opening, about 0.32 s at 60 frames a second. The wide range accepts a
    // scale still on its way, including a little above full size.
    const float midPopScale = page->transform().localScale().x;
    EXPECT_GT(midPopScale, 0.1f);
    EXPECT_LT(midPopScale, 1.2f);
    h.frames(26);  // 0.75 s in all: pop-in and mask fade done, toast still up
    EXPECT_FLOAT_EQ(page->transform().localScale().x, 1.0f);
    engine::GameObject* mask = MaskManager::_Instance().maskOf("ScenarioNotice");
    ASSERT_NE(mask, nullptr);
    EXPECT_FLOAT_EQ(mask->GetComponent<engine::CanvasGroup>()->alpha(), 0.9f);

    h.screenshot("frame_start_pop_toast");
    engine::Picture shot = h.picture();
    // The points sampled below are absolute pixels, so another picture size would make them
    // meaningless; the test stops here instead.
    ASSERT_EQ(shot.width(), 720);
    ASSERT_EQ(shot.height(), 1280);
    auto px = [&](int x, int y) { return shot.pixel(x, y); };
    // The dimmed background at the corners, the panel, the green button, the toast's dark pill.
    engine::Color corner = px(10, 10);
    // The limit is on the sum of three channels, so they may average no more than 0.04 each.
    EXPECT_LT(corner.r + corner.g + corner.b, 0.12f) << "background dimmed by the mask";
    engine::Color panel = px(100, 700);  // the panel body, left of the button
    // 0x33 / 255 is 0.2 and 0x6e / 255 is about 0.43: the panel must show its own colour, undimmed
    // by the mask.
    EXPECT_NEAR(panel.r, 0x33 / 255.0f, 0.05f);
    EXPECT_NEAR(panel.b, 0x6e / 255.0f, 0.05f);
    engine::Color button = px(200, 792);
    // The gap holds for the button's fill (196 - 69 = 127, about 0.5) and for its darker outline
    // (92 - 20 = 72, about 0.28).
    EXPECT_GT(button.g, button.r + 0.2f) << "green button";
    engine::Color toastPill = px(300, 614);  // inside the pill, above its text
    EXPECT_LT(toastPill.b, 0.3f);
    // The panel's channels add up to about 0.9 (51 + 69 + 110 = 230, over 255). The toast is 44
    // frames old, 0.73 s, so it is already fading and only has to be darker than that.
    EXPECT_LT(toastPill.r + toastPill.g + toastPill.b, panel.r + panel.g + panel.b) << "toast pill over the panel";

    // The toast goes away on its own: 16 characters stay 0.4 s, then a 0.85 s fade.
    h.frames(60);
    // By now the toast is 18 + 26 + 60 = 104 frames old, about 1.73 s, past its 1.25 s in all. The
    // match is exact because the point must show the same flat panel colour as the earlier sample.
    EXPECT_EQ(h.picture().pixel(300, 614), panel);
}

}  // namespace
