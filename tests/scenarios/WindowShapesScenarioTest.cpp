// The main screen on every window shape a desktop player may give it: phones, a
// maximised landscape window, squarer windows. Seats, the buy button and the feature bar
// never cover each other and never leave the screen; the top bar clears a notch.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "main/board/BagUI.h"
#include "main/board/GridUI.h"
#include "support/GameHarness.h"

namespace {

using engine::GameObject;

struct Box {
    std::string name;
    float x0, y0, x1, y1;  // canvas pixels, y up
};

Box boxOf(const std::string& name, GameObject* o) {
    glm::vec3 c[4];
    o->rectTransform()->GetWorldCorners(c);
    Box b{name, c[0].x, c[0].y, c[0].x, c[0].y};
    for (const auto& p : c) {
        b.x0 = std::min(b.x0, p.x), b.x1 = std::max(b.x1, p.x);
        b.y0 = std::min(b.y0, p.y), b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

bool overlap(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

std::vector<Box> controls() {
    std::vector<Box> out;
    auto* bag = GameObject::FindGlobal("BagUI")->GetComponent<BagUI>();
    for (size_t i = 0; i < bag->gridGroup.size(); ++i)
        if (bag->gridGroup[i] != bag->gridDoubleSeat)
            out.push_back(boxOf("seat " + std::to_string(i), &bag->gridGroup[i]->gameObject()));
    out.push_back(boxOf("double seat", &bag->gridDoubleSeat->gameObject()));
    out.push_back(boxOf("buy button", GameObject::FindGlobal("Buy_Button")));
    for (auto& child : GameObject::FindGlobal("FeaturesUI")->children())
        if (child->activeSelf()) out.push_back(boxOf("feature " + child->name(), child.get()));
    return out;
}

struct Shape {
    int w, h;
    bool maximised;  // opened at the default shape, then the window is maximised to this one
};

TEST(WindowShapesScenario, NoControlCoversAnotherOrLeavesTheScreenOnAnyShape) {
    const Shape shapes[] = {{720, 1280, false}, {1080, 2400, false}, {1920, 1080, true}, {1000, 700, false},
                            {600, 1000, false}};
    for (const Shape& s : shapes) {
        const std::string tag = std::to_string(s.w) + "x" + std::to_string(s.h);
        testsupport::GameHarness::Options o;
        o.width = s.maximised ? 450 : s.w;
        o.height = s.maximised ? 800 : s.h;
        testsupport::GameHarness h(o);
        ASSERT_TRUE(h.started()) << tag;
        if (s.maximised) h.app().renderer().setScreenSize(s.w, s.h);
        h.frames(30);
        const float canvasW = float(h.app().renderer().canvasWidth()), canvasH = float(h.app().renderer().canvasHeight());
        const std::vector<Box> boxes = controls();
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& a = boxes[i];
            EXPECT_TRUE(a.x0 >= -0.5f && a.y0 >= -0.5f && a.x1 <= canvasW + 0.5f && a.y1 <= canvasH + 0.5f)
                << tag << ": " << a.name << " leaves the screen";
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(overlap(a, boxes[j])) << tag << ": " << a.name << " covers " << boxes[j].name;
        }
        for (const char* top : {"TopBar", "TopState"}) {
            const Box b = boxOf(top, GameObject::FindGlobal(top));
            EXPECT_TRUE(b.y0 >= 0 && b.y1 <= canvasH + 0.5f) << tag << ": " << top << " leaves the screen";
        }
        h.screenshot("shapes/main-" + tag);
    }
}

TEST(WindowShapesScenario, TheTopBarMovesDownOnANotchedShapeAndTheSpareHeightIsSharedOut) {
    auto measure = [](int w, int h, float& barTopGap, float& boardToBuyGap, float& barToEntriesGap) {
        testsupport::GameHarness::Options o;
        o.width = w;
        o.height = h;
        testsupport::GameHarness game(o);
        ASSERT_TRUE(game.started());
        game.frames(10);
        const float canvasH = float(game.app().renderer().canvasHeight());
        const Box bar = boxOf("top bar", GameObject::FindGlobal("TopBar"));
        const Box entries = boxOf("entries", GameObject::FindGlobal("TopState"));
        const Box board = boxOf("board", GameObject::FindGlobal("BagUI"));
        const Box buy = boxOf("buy", GameObject::FindGlobal("Buy_Button"));
        barTopGap = canvasH - bar.y1;
        boardToBuyGap = board.y0 - buy.y1;
        barToEntriesGap = bar.y0 - entries.y1;
    };
    float phoneBar = 0, phoneBand = 0, phoneEntries = 0, tallBar = 0, tallBand = 0, tallEntries = 0;
    measure(720, 1280, phoneBar, phoneBand, phoneEntries);
    measure(1080, 2400, tallBar, tallBand, tallEntries);  // 2.22: notched
    EXPECT_NEAR(tallBar - phoneBar, 40.0f, 0.5f);
    // 320 spare units: not all of them between the board and the buy button.
    EXPECT_GT(tallBand - phoneBand, 60.0f);
    EXPECT_LT(tallBand - phoneBand, 260.0f);
    EXPECT_GT(tallEntries, phoneEntries);
}

}  // namespace
