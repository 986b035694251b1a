/*
 * Loads widget trees from JSON prefabs and checks that fields, references and named button methods
 * arrive in the live components, that bad fields make loading fail with a log line, and that
 * tweens drive widgets over time. The page prefab goes from text through Prefab::FromText and
 * Instantiate to a tree under the canvas, which is then searched by name, laid out, tapped and
 * copied. The localiser and the log hook are shared by the whole program, so the tests that set
 * them take them off again at the end.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/core/Prefab.h"
#include "engine/platform/Log.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HollowMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"

namespace {

using engine::Color;
using engine::GameObject;
using uitest::UITestScene;

// A page with one widget of each kind under test. The checks below depend on the names and values
// here, so change both together. The two references are written differently: "Content" is found
// below the List that names it, while "/Panel/Close" starts at the page's root.
const char* kPage = R"({
  "name": "Page",
  "rect": { "anchor": "stretch" },
  "components": [ { "type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": true } ],
  "children": [
    { "name": "Panel", "rect": { "anchor": "center", "size": [600, 520] },
      "components": [ { "type": "Image", "color": "#2b3a55", "radius": 24, "outline": 4, "outlineColor": "#141b2e" } ],
      "children": [
        { "name": "Close", "rect": { "anchor": "top-right", "pos": [-20, -20], "size": [64, 64] },
          "components": [ { "type": "Image", "color": "#e5484d" }, { "type": "Button", "onClick": "onClickClose" } ] },
        { "name": "Title", "rect": { "anchor": "top", "pos": [0, -40], "size": [520, 60] },
          "components": [ { "type": "Text", "text": "Page_title", "localise": true, "size": 40, "font": "display",
                            "align": "top-left", "outline": 3 } ] },
        { "name": "Bar", "rect": { "anchor": "bottom", "pos": [0, 40], "size": [400, 20] },
          "components": [ { "type": "Image", "color": "#45c45a", "fillMethod": "horizontal", "fillOrigin": "left",
                            "fillAmount": 0.3 } ] },
        { "name": "Grid", "rect": { "anchor": "center", "size": [500, 200] },
          "components": [ { "type": "GridLayoutGroup", "cellSize": [100, 100], "spacing": [20, 10], "columns": 4,
                            "padding": [5, 5, 5, 5], "childAlignment": "upper-center" },
                          { "type": "ContentSizeFitter", "vertical": "preferred" } ],
          "children": [ { "name": "A" }, { "name": "B" }, { "name": "C" }, { "name": "D" }, { "name": "E" } ] },
        { "name": "List", "rect": { "anchor": "stretch", "size": [0, 0] },
          "components": [ { "type": "RectMask" }, { "type": "ScrollRect", "inertia": false,
                            "refs": { "content": "Content" } } ],
          "children": [ { "name": "Content", "rect": { "anchor": "stretch-top", "size": [0, 900] } } ] }
      ] },
    { "name": "Mask", "rect": { "anchor": "stretch" },
      "components": [ { "type": "HollowMask", "color": "#000000e6", "refs": { "target": "/Panel/Close" } } ] }
  ]
})";

TEST(UIPrefab, WidgetsReadTheirFieldsAndButtonsCallNamedMethods) {
    UITestScene s;
    // Knows a single key and hands others back unchanged. It is set before the prefab is loaded,
    // so the title can pick up its translation whenever the widget reads its text.
    engine::Text::setLocaliser([](const std::string& key) { return key == "Page_title" ? "Speed up" : key; });
    auto prefab = engine::Prefab::FromText(kPage, "UI/Page");
    // ASSERT stops the test here, because the pointer is dereferenced next.
    ASSERT_NE(prefab, nullptr);
    GameObject* page = prefab->Instantiate(s.canvasObject);
    ASSERT_NE(page, nullptr);
    int closes = 0;
    // The button knows its method only as a string, and that name gets its function after the page
    // has been built. The lookup therefore cannot be settled at load time.
    page->GetComponent<engine::CanvasGroup>()->registerMethod("onClickClose", [&] { ++closes; });

    EXPECT_FLOAT_EQ(page->GetComponent<engine::CanvasGroup>()->alpha(), 0.5f);
    auto* panel = page->Find("Panel")->GetComponent<engine::Image>();
    EXPECT_EQ(panel->color(), *Color::fromHex("#2b3a55"));
    EXPECT_EQ(panel->radius(), 24);
    EXPECT_EQ(panel->outline(), 4);
    auto* title = page->Find("Panel/Title")->GetComponent<engine::Text>();
    // The prefab holds the key "Page_title"; with "localise" on, text() returns the translation.
    EXPECT_EQ(title->text(), "Speed up");
    EXPECT_EQ(title->fontSize(), 40);
    EXPECT_EQ(title->font(), "display");
    EXPECT_EQ(title->hAlign(), engine::HAlign::Left);
    EXPECT_EQ(title->vAlign(), engine::VAlign::Top);
    // Bar lies under Panel, yet its bare name is enough: Find also reaches deeper objects, not
    // just direct children or full paths.
    auto* bar = page->Find("Bar")->GetComponent<engine::Image>();
    EXPECT_EQ(bar->fillMethod(), engine::Image::FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.3f);
    auto* grid = page->Find("Grid")->GetComponent<engine::GridLayoutGroup>();
    EXPECT_EQ(grid->constraintCount, 4);
    // The fitter changes the height only in a layout pass; before it the grid has the 200 from the
    // prefab.
    engine::UI::layout();
    // Five children in four columns make two rows: 5 + 100 + 10 + 100 + 5 = 220.
    EXPECT_FLOAT_EQ(page->Find("Grid")->rectTransform()->rect().height, 5 + 100 + 10 + 100 + 5) << "fitted";
    auto* scroll = page->Find("List")->GetComponent<engine::ScrollRect>();
    EXPECT_EQ(scroll->content(), page->Find("List/Content")->rectTransform());
    EXPECT_FALSE(scroll->inertia);
    auto* mask = page->Find("Mask")->GetComponent<engine::HollowMask>();
    EXPECT_EQ(mask->target(), page->Find("Close")->rectTransform());

    // The close button sits in the mask's hole: a tap goes through to it.
    glm::vec3 w[4];
    page->Find("Close")->rectTransform()->GetWorldCorners(w);
    // Corners 0 and 2 are opposite, so their average is the button's centre. tap() sends down and
    // up with an engine tick after each.
    s.tap((glm::vec2(w[0]) + glm::vec2(w[2])) * 0.5f);
    EXPECT_EQ(closes, 1);
    // Elsewhere the mask takes the touch.
    EXPECT_EQ(engine::UI::raycast({360, 640})->name(), "Mask");

    // A copy keeps its own hole.
    GameObject* copy = GameObject::Instantiate(*page, s.canvasObject);
    // References inside a copied tree must lead to the copy's own objects; otherwise the copy's
    // hole would follow the first page's button.
    EXPECT_EQ(copy->Find("Mask")->GetComponent<engine::HollowMask>()->target(), copy->Find("Close")->rectTransform());
    engine::Text::setLocaliser(nullptr);
}

TEST(UIPrefab, BadWidgetFieldsFailThePrefabNamingThem) {
    UITestScene s;
    std::vector<std::string> lines;
    // The text arrives as a string_view, so it is stored as a string of its own. The hook refers
    // to a local vector and must be removed before that goes out of scope.
    int hook = engine::Log::addHook([&](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    // Each text has just one fault: an unknown fill method, an unknown alignment, a string for a
    // number, two padding values, and an unknown fit.
    const char* bad[] = {
        R"({"name":"a","rect":{},"components":[{"type":"Image","fillMethod":"diagonal"}]})",
        R"({"name":"a","rect":{},"components":[{"type":"Text","align":"sideways"}]})",
        R"({"name":"a","rect":{},"components":[{"type":"Text","size":"big"}]})",
        R"({"name":"a","rect":{},"components":[{"type":"HorizontalLayoutGroup","padding":[1,2]}]})",
        R"({"name":"a","rect":{},"components":[{"type":"ContentSizeFitter","vertical":"maybe"}]})",
    };
    for (const char* text : bad) {
        lines.clear();
        EXPECT_EQ(engine::Prefab::FromText(text, "UI/Bad"), nullptr) << text;
        // An ASSERT, since back() on an empty vector is undefined. The lines are cleared for each
        // text, so an earlier failure cannot satisfy this one.
        ASSERT_FALSE(lines.empty()) << text;
        // Only the last line logged is searched, and only for the prefab's path.
        EXPECT_NE(lines.back().find("UI/Bad"), std::string::npos) << lines.back();
    }
    engine::Log::removeHook(hook);
}

TEST(UITweens, FadesColoursAndFillsMoveWidgetsAndStopWithThem) {
    UITestScene s;
    auto* img = UITestScene::box("img", s.canvasObject, {0, 0}, {100, 100});
    auto* group = img->gameObject().AddComponent<engine::CanvasGroup>();
    // Linear easing makes each value proportional to elapsed time, so the expected numbers below
    // can be worked out directly.
    engine::DOFade(*img, 0, 1).SetEase(engine::Ease::Linear);
    engine::DOFade(*group, 0.5f, 1).SetEase(engine::Ease::Linear);
    // The delay lets the fade finish first: it ends at 1 s, just when this tween starts, so the
    // two do not work on the image's colour together.
    engine::DOColor(*img, Color{1, 0, 0, 0}, 2).SetEase(engine::Ease::Linear).SetDelay(1);
    img->setFillMethod(engine::Image::FillMethod::Radial360);
    img->setFillAmount(0);
    engine::DOFillAmount(*img, 1, 0.5f).SetEase(engine::Ease::Linear);
    // 30 ticks are 0.5 s: the image fades from 1 to 0.5, the group is halfway from 1 to 0.5, and
    // the fill has reached its end. The 0.02 tolerance leaves room for one tick, 1/60 of a
    // one-second tween.
    for (int i = 0; i < 30; ++i) s.engine.tick(uitest::kStep);
    EXPECT_NEAR(img->alpha(), 0.5f, 0.02f);
    EXPECT_NEAR(group->alpha(), 0.75f, 0.02f);
    EXPECT_NEAR(img->fillAmount(), 1.0f, 0.001f);
    for (int i = 0; i < 90; ++i) s.engine.tick(uitest::kStep);
    // 120 ticks are 2 s, so the colour tween is 1 s into its 2 s.
    EXPECT_NEAR(img->color().g, 0.5f, 0.02f) << "halfway from white to red";
    GameObject::Destroy(&img->gameObject());
    // The colour tween had 1 s, or 60 ticks, to go; 90 ticks run past its end. Getting through
    // them is the whole test, as no check follows.
    for (int i = 0; i < 90; ++i) s.engine.tick(uitest::kStep);  // tweens on a destroyed widget end quietly
}

}  // namespace
