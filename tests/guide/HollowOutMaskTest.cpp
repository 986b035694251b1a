#include "guide/HollowOutMask.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/UITestScene.h"
#include "support/PixelChecks.h"

namespace {

using engine::GameObject;
using uitest::UITestScene;

// Whether a point lies in one of the mesh's triangles (edges included).
int trianglesCovering(const engine::HollowRectMesh& m, glm::vec2 p) {
    int n = 0;
    for (std::size_t t = 0; t < m.kTriangles.size(); t += 3) {
        const glm::vec2 a = m.vertices[std::size_t(m.kTriangles[t])], b = m.vertices[std::size_t(m.kTriangles[t + 1])],
                        c = m.vertices[std::size_t(m.kTriangles[t + 2])];
        auto side = [](glm::vec2 u, glm::vec2 v, glm::vec2 q) { return (v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x); };
        const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
        const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        const float area = std::abs(side(a, b, c));
        if (!(neg && pos) && area > 0) ++n;
    }
    return n;
}

// A full-screen mask over a button, its hole following a separate rect.
struct MaskScene {
    explicit MaskScene(bool pictures = false) : s(pictures) {
        button = UITestScene::box("button", s.canvasObject, {100, -200}, {200, 120}, engine::Color::rgb8(69, 196, 90));
        GameObject* m = UITestScene::make("mask", s.canvasObject, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        mask = m->AddComponent<HollowOutMask>();
        mask->setColor(engine::Color{0, 0, 0, 0.5f});
        hole = UITestScene::make("hole", s.canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -200}, {200, 120});
        engine::UI::layout();
    }
    UITestScene s;
    engine::Image* button = nullptr;
    HollowOutMask* mask = nullptr;
    GameObject* hole = nullptr;
};

TEST(HollowOutMask, HoleCornersFollowTheTargetInTheMasksOwnSpace) {
    MaskScene ms;
    HollowOutMask& mask = *ms.mask;
    EXPECT_EQ(mask.targetMin(), glm::vec3(0));
    EXPECT_EQ(mask.targetMax(), glm::vec3(0));
    EXPECT_FALSE(mask.hasHole());

    mask.SetTarget(ms.hole->rectTransform());
    // The mask is centred on the screen, so its local space has the origin in the middle.
    EXPECT_EQ(mask.targetMin(), glm::vec3(0, -260, 0));
    EXPECT_EQ(mask.targetMax(), glm::vec3(200, -140, 0));

    // Moves, resizes and scales of the target show up after the next frame.
    ms.hole->rectTransform()->setAnchoredPosition({-50, 300});
    ms.hole->transform().setLocalScale({2, 0.5f, 1});
    EXPECT_EQ(mask.targetMin(), glm::vec3(0, -260, 0)) << "not before a frame";
    ms.s.engine.tick(uitest::kStep);
    EXPECT_EQ(mask.targetMin(), glm::vec3(-250, 270, 0));
    EXPECT_EQ(mask.targetMax(), glm::vec3(150, 330, 0));

    mask.SetTarget(nullptr);
    EXPECT_FALSE(mask.hasHole());
}

TEST(HollowOutMask, EightCornersMakeFourBandsRoundAnUndrawnHole) {
    MaskScene ms;
    // A mask that is not centred on its pivot: the outer corners come from pivot and size.
    auto* rt = ms.mask->gameObject().rectTransform();
    rt->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->setPivot({0.25f, 0.75f});
    rt->setSizeDelta({400, 800});
    rt->setAnchoredPosition({0, 0});
    ms.hole->rectTransform()->setAnchoredPosition({0, 0});
    ms.hole->rectTransform()->setSizeDelta({100, 60});
    engine::UI::layout();
    ms.mask->SetTarget(ms.hole->rectTransform());
    const engine::HollowRectMesh& m = ms.mask->mesh();
    const glm::vec2 want[8] = {{-100, 200}, {300, 200}, {300, -600}, {-100, -600},  // left-top, right-top, right-bottom, left-bottom
                               {-50, 30},   {50, 30},   {50, -30},   {-50, -30}};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(m.vertices[std::size_t(i)], want[i]) << "corner " << i;

    struct Case {
        glm::vec2 p;
        bool covered;
        const char* what;
    };
    const Case cases[] = {
        {{0, 0}, false, "the hole's middle"},
        {{-49, 29}, false, "just inside the hole's corner"},
        {{0, 100}, true, "above the hole"},
        {{0, -300}, true, "below the hole"},
        {{-80, 0}, true, "left of the hole"},
        {{200, 0}, true, "right of the hole"},
        {{-90, 190}, true, "near the outer top-left corner"},
        {{290, -590}, true, "near the outer bottom-right corner"},
        {{60, 40}, true, "off the hole's corner, on a diagonal"},
        {{-120, 0}, false, "outside the mask"},
        {{0, 210}, false, "above the mask"},
    };
    for (const Case& c : cases) {
        const int n = trianglesCovering(m, c.p);
        EXPECT_EQ(n > 0, c.covered) << c.what;
    }
    // A hole that has grown past the mask's edges (as it does while it closes in) keeps the bands inside the mask.
    ms.hole->transform().setLocalScale({10, 10, 1});
    ms.s.engine.tick(uitest::kStep);
    const engine::HollowRectMesh& big = ms.mask->mesh();
    for (const glm::vec2& v : big.vertices) {
        EXPECT_GE(v.x, -100);
        EXPECT_LE(v.x, 300);
        EXPECT_GE(v.y, -600);
        EXPECT_LE(v.y, 200);
    }
}

TEST(HollowOutMask, OnlyTheHoleTakesTouches) {
    MaskScene ms;
    ms.mask->SetTarget(ms.hole->rectTransform());
    const glm::vec2 c = engine::UI::screenSize() * 0.5f;  // the hole's centre is c + (100, -200)
    struct Case {
        glm::vec2 at;  // from the screen centre
        const char* want;
    };
    const Case cases[] = {
        {{100, -200}, "button"},   // the hole's middle
        {{1, -259}, "button"},     // just inside its lower-left corner
        {{199, -141}, "button"},   // just inside its upper-right corner
        {{-10, -200}, "mask"},     // just left of it
        {{100, -270}, "mask"},     // just below it
        {{210, -130}, "mask"},     // off its corner
        {{-300, 500}, "mask"},     // far away
    };
    for (const Case& k : cases) {
        GameObject* hit = engine::UI::raycast(c + k.at);
        ASSERT_NE(hit, nullptr) << k.at.x << "," << k.at.y;
        EXPECT_EQ(hit->name(), k.want) << k.at.x << "," << k.at.y;
    }
    // The hole follows its target; the button beneath does not move with it.
    ms.hole->rectTransform()->setAnchoredPosition({-200, 300});
    ms.s.engine.tick(uitest::kStep);
    EXPECT_EQ(engine::UI::raycast(c + glm::vec2(100, -200))->name(), "mask");

    // Without a target the mask stops everything; with its ray-cast flag off it stops nothing.
    ms.mask->SetTarget(nullptr);
    EXPECT_EQ(engine::UI::raycast(c + glm::vec2(100, -200))->name(), "mask");
    ms.mask->setRaycastTarget(false);
    EXPECT_EQ(engine::UI::raycast(c + glm::vec2(100, -200))->name(), "button");
    EXPECT_EQ(engine::UI::raycast(c + glm::vec2(-300, 500)), nullptr);

    // A tap in the hole clicks what is under it; a tap on the dim part clicks nothing,
    // even on the same button.
    ms.mask->setRaycastTarget(true);
    ms.hole->rectTransform()->setAnchoredPosition({150, -200});
    ms.hole->rectTransform()->setSizeDelta({100, 120});
    ms.mask->SetTarget(ms.hole->rectTransform());
    auto* btn = ms.button->gameObject().AddComponent<engine::Button>();
    int clicks = 0;
    btn->addListener([&] { ++clicks; });
    ms.s.tap(c + glm::vec2(50, -200));
    EXPECT_EQ(clicks, 0);
    ms.s.tap(c + glm::vec2(150, -200));
    EXPECT_EQ(clicks, 1);
}

TEST(HollowOutMask, DimsEverythingButTheHoleWithoutSeams) {
    MaskScene ms(true);
    ms.mask->SetTarget(ms.hole->rectTransform());
    engine::Picture p = ms.s.frame();
    ms.s.renderer->savePng(testsupport::artifactPath("hollow-out-mask.png"));
    // Canvas pixels, y down: the hole spans x 360..560, y 780..900.
    const engine::Color green = engine::Color::rgb8(69, 196, 90);
    EXPECT_TRUE(testsupport::near(p.pixel(460, 840), green)) << "the button through the hole";
    EXPECT_TRUE(testsupport::near(p.pixel(362, 782), green)) << "the hole's corner";
    EXPECT_TRUE(testsupport::near(p.pixel(460, 770), engine::Color::rgb8(5, 10, 15), 3)) << "just above the hole, half dark";
    EXPECT_TRUE(testsupport::near(p.pixel(460, 910), engine::Color::rgb8(5, 10, 15), 3)) << "just below the hole";
    // Along the lines where two triangles meet the dim must be the same as inside a band:
    // a pixel drawn twice would show as a darker seam, one left out as a bright one.
    const engine::Color band = p.pixel(60, 640);
    EXPECT_TRUE(testsupport::near(band, engine::Color::rgb8(5, 10, 15), 3)) << testsupport::hex(band);
    for (glm::ivec2 q : {glm::ivec2(180, 390), glm::ivec2(540, 390), glm::ivec2(640, 390), glm::ivec2(640, 1030),
                         glm::ivec2(280, 1090), glm::ivec2(180, 450)})
        EXPECT_TRUE(testsupport::near(p.pixel(q.x, q.y), band, 1)) << q.x << "," << q.y << " " << testsupport::hex(p.pixel(q.x, q.y));
}

}  // namespace
