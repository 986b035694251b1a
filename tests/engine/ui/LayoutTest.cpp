/*
 * Checks, as plain numbers and without drawing, the positions and sizes that come out of anchors,
 * the canvas scaler, layout groups, content fitters and text measuring. Tests build a UITestScene
 * without a renderer, add objects through make() and read back either screen rectangles with y up
 * or preferred sizes. Plain anchored rects are compared straight after they are made. Where the
 * scaler, a group or a fitter takes part, a layout pass has to run between the change and the rect
 * comparison.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using uitest::UITestScene;

// Compares field by field, so a failure shows which of the four is off. The label is needed
// because the reported source line is the same for every caller.
void expectRect(const RectTransform::Rect& got, const RectTransform::Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

// One row of the anchor table. `size` is a size delta, added to the span between the anchors: with
// equal anchors it is the plain size, on a stretched axis an offset, so -48 on a canvas 720 wide
// gives 672.
struct AnchorCase {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, pos, size;
    RectTransform::Rect screen;  // y up
};

TEST(UILayout, AnchorsAndPivotsPlaceRectsOnTheReferenceCanvas) {
    UITestScene s;
    // Two rows worked through: "left column" spans the full 1280 in height, -200 leaves 1080, and
    // the pivot at 0.5 splits the loss evenly, so it starts at y 100. "top bar" hangs by its top
    // edge 80 below the canvas top: 1280 - 80 - 120 = 1080.
    const AnchorCase cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {310, 615, 100, 50}},
        {"centre moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, -100}, {100, 50}, {350, 515, 100, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {64, 64}, {636, 1196, 64, 64}},
        {"bottom, pivot at its foot", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {300, 110}, {210, 60, 300, 110}},
        {"pivot top-left", {0, 1}, {0, 1}, {0, 1}, {24, -24}, {200, 80}, {24, 1176, 200, 80}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 720, 1280}},
        {"stretch with margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-48, -48}, {24, 24, 672, 1232}},
        {"left column", {0, 0}, {0, 1}, {0, 0.5f}, {24, 0}, {100, -200}, {24, 100, 100, 1080}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -80}, {0, 120}, {0, 1080, 720, 120}},
    };
    for (const AnchorCase& c : cases) {
        GameObject* o = UITestScene::make(c.what, s.canvasObject, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
        expectRect(UITestScene::screenRect(o), c.screen, c.what);
    }
    // Nested: a child anchored in its parent's top-left inner corner.
    GameObject* panel = UITestScene::make("panel", s.canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                          {600, 520});
    GameObject* close = UITestScene::make("close", panel, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {64, 64});
    // The panel covers x 60..660 and y 380..900. With its pivot in the middle, the box has its
    // centre 20 in from that corner, at (640, 880), and its lower left corner another 32 away.
    expectRect(UITestScene::screenRect(close), {660 - 20 - 32, 900 - 20 - 32, 64, 64}, "close in panel");
}

TEST(UILayout, ScalerMatchesWidthOrHeightAndScreenShapesAreNamed) {
    struct Case {
        int w, h;
        // 0 takes the scale from the width and 1 from the height, against the 720 x 1280
        // reference: a 720 x 960 screen gives 720 / 720 = 1 or 960 / 1280 = 0.75.
        float match;
        float scale;
        RectTransform::Rect topRight;  // a 64 x 64 box 20 from the top-right corner
        // Both flags follow the shape of the screen, not the match value or the resolution: the
        // two 720 x 960 rows agree, and 720 x 1280 and 1440 x 2560 are neither.
        bool notch, wide;
    };
    // Margins scale along with the box. At 0.75 the 64 box becomes 48 and the 20 margin 15, so x
    // is 720 - 15 - 48 = 657 and y is 960 - 15 - 48 = 897.
    const Case cases[] = {
        {720, 1280, 0, 1.0f, {636, 1196, 64, 64}, false, false},
        {720, 960, 0, 1.0f, {636, 876, 64, 64}, false, true},
        {720, 960, 1, 0.75f, {657, 897, 48, 48}, false, true},
        {1440, 2560, 0, 2.0f, {1272, 2392, 128, 128}, false, false},
        {720, 1560, 0, 1.0f, {636, 1476, 64, 64}, true, false},
    };
    for (const Case& c : cases) {
        UITestScene s(false, c.w, c.h);
        s.scaler->setMatchWidthOrHeight(c.match);
        GameObject* o = UITestScene::make("tr", s.canvasObject, {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {64, 64});
        // The scene's constructor laid out once already, before the match value was set, so
        // another pass is needed before the scale is read.
        engine::UI::layout();
        EXPECT_NEAR(s.canvas->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h;
        expectRect(UITestScene::screenRect(o), c.topRight, std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(engine::UI::isNotchScreen(), c.notch);
        EXPECT_EQ(engine::UI::isWideScreen(), c.wide);
    }
}

TEST(UILayout, RowsColumnsAndGridsPlaceActiveChildren) {
    UITestScene s;
    GameObject* row = UITestScene::make("row", s.canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                        {500, 100});  // screen x 110..610, y 590..690
    auto* h = row->AddComponent<engine::HorizontalLayoutGroup>();
    h->spacing = 10;
    h->padding.left = 20;
    GameObject* kids[4];
    // The centre anchors and zero positions would stack all four in the middle of the row; the
    // group overrides them and places the children in the order they were made.
    for (int i = 0; i < 4; ++i) kids[i] = UITestScene::make("k", row, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    kids[1]->SetActive(false);  // inactive children take no place
    engine::UI::layout();
    // No alignment is set yet, so the children start at the upper left: x is 110 + 20 padding, y
    // is the row's top 690 less the height 50. Each following child adds 100 + 10.
    expectRect(UITestScene::screenRect(kids[0]), {130, 640, 100, 50}, "row first");
    expectRect(UITestScene::screenRect(kids[2]), {240, 640, 100, 50}, "row second");
    expectRect(UITestScene::screenRect(kids[3]), {350, 640, 100, 50}, "row third");
    h->childAlignment = engine::LayoutGroup::Alignment::MiddleCenter;
    engine::UI::layout();
    // Three children and two gaps take 320 of the 480 left beside the padding; half of the
    // remaining 160 moves the first child right by 80. Vertically it is centred on 640, hence 615.
    expectRect(UITestScene::screenRect(kids[0]), {130 + 80, 615, 100, 50}, "row centred");
    // The preferred width counts the left padding and just the three active children with the two
    // gaps between them, 340, whatever the row's own width is.
    EXPECT_NEAR(h->preferredSize().x, 20 + 3 * 100 + 2 * 10, 0.01f);

    GameObject* col = UITestScene::make("col", s.canvasObject, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {300, 400});
    auto* v = col->AddComponent<engine::VerticalLayoutGroup>();
    v->spacing = 8;
    v->childControlWidth = true;
    v->childForceExpandWidth = true;
    // The two tens are the left and right padding and the fives top and bottom, which is why the
    // children come out 300 - 10 - 10 = 280 wide.
    v->padding = {10, 10, 5, 5};
    GameObject* a = UITestScene::make("a", col, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 60});
    GameObject* b = UITestScene::make("b", col, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 40});
    engine::UI::layout();
    // Only the width is controlled, so both children keep the heights they were made with, 60 and
    // 40.
    expectRect(UITestScene::screenRect(a), {10, 1280 - 5 - 60, 280, 60}, "column first, widened");
    expectRect(UITestScene::screenRect(b), {10, 1280 - 5 - 60 - 8 - 40, 280, 40}, "column second");

    GameObject* grid = UITestScene::make("grid", s.canvasObject, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {720, 600});
    auto* g = grid->AddComponent<engine::GridLayoutGroup>();
    g->cellSize = {100, 100};
    g->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 4;
    g->spacing = {90, 10};
    GameObject* cells[6];
    // The 10 x 10 size given here does not survive layout: the grid gives its children cellSize.
    for (auto& c : cells) c = UITestScene::make("cell", grid, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    engine::UI::layout();
    expectRect(UITestScene::screenRect(cells[0]), {0, 500, 100, 100}, "grid 0");
    expectRect(UITestScene::screenRect(cells[3]), {570, 500, 100, 100}, "grid 3");
    // With four columns, index 5 is column 1 of row 1: x = 100 + 90 and y = 600 - 100 - 10 - 100 =
    // 390.
    expectRect(UITestScene::screenRect(cells[5]), {190, 390, 100, 100}, "grid 5 on the second row");
    // Columns and spacing change at run time.
    g->constraintCount = 2;
    g->spacing = {20, 20};
    engine::UI::layout();
    // With two columns, index 5 moves to column 1 of row 2: x = 100 + 20 and y = 600 - 2 * 120 -
    // 100 = 260.
    expectRect(UITestScene::screenRect(cells[5]), {120, 260, 100, 100}, "grid 5 with two columns");
}

TEST(UILayout, FittersFollowTextAndChildrenAtOnce) {
    UITestScene s;
    GameObject* label = UITestScene::make("label", s.canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                          {10, 10});
    auto* t = label->AddComponent<engine::Text>();
    t->setFontSize(32);
    t->setText("Hi");
    auto* fit = label->AddComponent<engine::ContentSizeFitter>();
    fit->horizontalFit = fit->verticalFit = engine::ContentSizeFitter::Fit::PreferredSize;
    // Lays out this label at once, with no engine tick, so the new width can be read on the next
    // line.
    engine::UI::layoutNow(*label);
    float shortW = label->rectTransform()->rect().width;
    EXPECT_NEAR(shortW, t->preferredWidth(), 0.01f);
    EXPECT_GT(label->rectTransform()->rect().height, 30);
    t->setText("Hi there, a much longer line");
    EXPECT_GT(t->preferredWidth(), shortW * 4) << "preferred width is known before any frame";
    engine::UI::layoutNow(*label);
    EXPECT_NEAR(label->rectTransform()->rect().width, t->preferredWidth(), 0.01f);

    GameObject* list = UITestScene::make("list", s.canvasObject, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {300, 10});
    auto* v = list->AddComponent<engine::VerticalLayoutGroup>();
    v->spacing = 10;
    auto* lf = list->AddComponent<engine::ContentSizeFitter>();
    // The group and the fitter sit on one object: the group supplies the preferred height from its
    // children and the fitter applies it, replacing the 10 the list was made with.
    lf->verticalFit = engine::ContentSizeFitter::Fit::PreferredSize;
    for (int i = 0; i < 5; ++i) UITestScene::make("row", list, {0, 1}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {300, 80});
    engine::UI::layout();
    // Five rows of 80 and the four gaps between them, 440 in all.
    EXPECT_NEAR(list->rectTransform()->rect().height, 5 * 80 + 4 * 10, 0.01f);
}

TEST(UIText, MeasuresWrappedHeightAtTheRectWidth) {
    UITestScene s;
    GameObject* o = UITestScene::make("t", s.canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 50});
    auto* t = o->AddComponent<engine::Text>();
    t->setFontSize(28);
    t->setText("one two three four five six seven eight");
    // Wrapping is not switched on yet, so this is the height of a single line and serves as the
    // unit for the checks below.
    float oneLine = t->preferredHeight();
    t->setWrap(true);
    // More than two and a half lines means the text broke into at least three at the rect's width
    // of 200.
    EXPECT_GT(t->preferredHeight(), oneLine * 2.5f);
    EXPECT_GT(t->preferredWidth(), 200) << "preferred width stays the unwrapped width";
    // No layout pass follows: the wrapped height is measured against the rect's width at the time
    // of the call.
    o->rectTransform()->setSizeDelta({2000, 50});
    EXPECT_NEAR(t->preferredHeight(), oneLine, 0.5f) << "a wide rect needs one line";
    t->setText("<color=#ff0000>red</color>");
    float rich = t->preferredWidth();
    t->setText("red");
    EXPECT_NEAR(rich, t->preferredWidth(), 0.5f) << "tags take no room";
}

}  // namespace
