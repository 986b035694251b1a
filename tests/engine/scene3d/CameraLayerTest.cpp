// A 3D view in canvas order: drawn over the main screen's layers and under the ones
// above it, covering what is under it, and keeping touches from the canvases under it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Light.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/Render3D.h"
#include "engine/ui/Button.h"
#include "engine/ui/TouchRelay.h"
#include "engine/ui/UITestScene.h"

using namespace engine;
using uitest::UITestScene;

namespace {

GameObject* canvasAt(const char* name, int order) {
    GameObject* o = GameObject::CreateUI(name);
    o->AddComponent<Canvas>()->setSortOrder(order);
    return o;
}

struct LayeredScene {
    UITestScene ui{true};
    Camera* camera = nullptr;
    Button* mainButton = nullptr;
    int mainClicks = 0;

    LayeredScene() {
        // The main screen: a full-screen background and a button in the middle.
        ui.canvas->setSortOrder(0);
        UITestScene::box("Background", ui.canvasObject, {0, 0}, {720, 1280}, Color::rgb8(0x20, 0xc0, 0x40));
        Image* btn = UITestScene::box("MainButton", ui.canvasObject, {0, 0}, {300, 300}, Color::rgb8(0xff, 0x80, 0x00));
        mainButton = btn->gameObject().AddComponent<Button>();
        mainButton->addListener([this] { ++mainClicks; });
        // The level: its camera in canvas order with a box before it, and its display at the same order.
        GameObject* cam = GameObject::Create("LevelCamera");
        cam->transform().setLocalPosition({0, 0, -6});
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = Color::rgb8(0x10, 0x20, 0x90);
        camera->setSortOrder(15);
        GameObject* box = GameObject::Create("crate");
        box->AddComponent<MeshRenderer>()->color = Color::rgb8(0xf0, 0xe0, 0x20);
        GameObject* light = GameObject::Create("Directional Light");
        light->transform().setLocalEulerAngles({30, 0, 0});
        light->AddComponent<Light>();
        GameObject* display = canvasAt("LevelDisplay", 15);
        UITestScene::box("Fire", display, {250, -500}, {120, 120}, Color::white());
        // A pop-up layer above everything.
        GameObject* pop = canvasAt("PopUI", 20);
        UITestScene::box("Toast", pop, {-250, 500}, {120, 120}, Color::rgb8(0xe0, 0x20, 0x20));
        UI::layout();
    }
    static glm::vec2 centre(glm::vec2 fromCentre) { return glm::vec2(360, 640) + fromCentre; }
};

bool close(Color c, Color want) {
    return std::abs(c.r8() - want.r8()) < 12 && std::abs(c.g8() - want.g8()) < 12 && std::abs(c.b8() - want.b8()) < 12;
}

TEST(CameraLayerTest, DrawsBetweenTheCanvasesBelowAndAboveItsSortOrder) {
    LayeredScene s;
    // The game draws the free cameras first and the UI (with the ordered ones) after.
    s.ui.renderer->beginFrame(Color::black());
    render3D(*s.ui.renderer, static_cast<const Scene*>(nullptr));
    UI::render(*s.ui.renderer);
    Picture f = s.ui.renderer->readPixels();
    s.ui.renderer->savePng(std::string(ZORV_BINARY_DIR) + "/test-artifacts/camera_in_canvas_order.png");
    auto at = [&](glm::vec2 fromCentre) { return f.pixel(int(360 + fromCentre.x), int(640 - fromCentre.y)); };
    EXPECT_TRUE(close(at({300, 0}), s.camera->backgroundColor)) << "the view clears the main screen under it";
    Color box = at({0, 0});
    EXPECT_GT(box.r8(), 150);
    EXPECT_LT(box.b8(), 80) << "the 3D box shows over the main screen's button";
    EXPECT_TRUE(close(at({250, -500}), Color::white())) << "the level's display at the same order is on top";
    EXPECT_TRUE(close(at({-250, 500}), Color::rgb8(0xe0, 0x20, 0x20))) << "pop-ups are on top";

    const int drawnOverWholeScreen = UI::lastDrawCount();

    // Over the lower half only, the main screen shows above it, and is drawn at all.
    s.camera->rect = {0, 0, 1, 0.5f};
    s.ui.renderer->beginFrame(Color::black());
    UI::render(*s.ui.renderer);
    f = s.ui.renderer->readPixels();
    EXPECT_TRUE(close(at({300, 300}), Color::rgb8(0x20, 0xc0, 0x40)));
    EXPECT_TRUE(close(at({300, -300}), s.camera->backgroundColor));
    EXPECT_EQ(UI::lastDrawCount(), drawnOverWholeScreen + 2) << "the hidden background and button are skipped";
    s.camera->rect = {0, 0, 1, 1};

    // Out of canvas order the camera draws first again, and the main screen hides it.
    s.camera->clearSortOrder();
    s.ui.renderer->beginFrame(Color::black());
    render3D(*s.ui.renderer, static_cast<const Scene*>(nullptr));
    UI::render(*s.ui.renderer);
    f = s.ui.renderer->readPixels();
    EXPECT_TRUE(close(at({300, 0}), Color::rgb8(0x20, 0xc0, 0x40)));
}

TEST(CameraLayerTest, TouchesStopAtTheViewButReachCanvasesAboveIt) {
    LayeredScene s;
    struct Case {
        glm::vec2 at;
        const char* want;
    };
    const Case cases[] = {{{0, 0}, "LevelCamera"}, {{300, 300}, "LevelCamera"}, {{250, -500}, "Fire"},
                          {{-250, 500}, "Toast"}};
    for (const Case& k : cases) {
        GameObject* hit = UI::raycast(LayeredScene::centre(k.at));
        EXPECT_EQ(hit ? hit->name() : "(none)", k.want) << k.at.x << "," << k.at.y;
    }
    s.ui.tap(LayeredScene::centre({0, 0}));
    EXPECT_EQ(s.mainClicks, 0) << "the main screen's button under the level stays dead";

    // A touch pad on the view's object gets the touch itself.
    auto* pad = s.camera->gameObject().AddComponent<TouchRelay>();
    int downs = 0;
    pad->onDown = [&](const PointerEventData&) { ++downs; };
    s.ui.tap(LayeredScene::centre({100, 100}));
    EXPECT_EQ(downs, 1);

    // A view over the lower half only leaves the upper half to the main screen.
    s.camera->rect = {0, 0, 1, 0.5f};
    EXPECT_EQ(UI::raycast(LayeredScene::centre({0, -100}))->name(), "LevelCamera");
    EXPECT_EQ(UI::raycast(LayeredScene::centre({0, 100}))->name(), "MainButton");
    // A view that lets touches through, or a hidden one, blocks nothing.
    s.camera->rect = {0, 0, 1, 1};
    s.camera->blocksTouches = false;
    EXPECT_EQ(UI::raycast(LayeredScene::centre({0, 0}))->name(), "MainButton");
    s.camera->blocksTouches = true;
    s.camera->gameObject().SetActive(false);
    s.ui.tap(LayeredScene::centre({0, 0}));
    EXPECT_EQ(s.mainClicks, 1);
}

}  // namespace

namespace {

TEST(CameraLayerTest, WorldPointsMapIntoAUiParentForPopUps) {
    UITestScene ui;
    GameObject* cam = GameObject::Create("LevelCamera");
    cam->transform().setLocalPosition({0, 2, -8});
    cam->transform().setLocalEulerAngles({10, 5, 0});
    Camera* camera = cam->AddComponent<Camera>();
    // A scaled, offset layer for the numbers.
    GameObject* layer = UITestScene::make("Numbers", ui.canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                          {40, -30}, {400, 400});
    layer->transform().setLocalScale({0.5f, 0.5f, 1});
    UI::layout();
    const glm::vec3 target(1.2f, 1.0f, 3.0f);
    glm::vec2 local;
    ASSERT_TRUE(camera->WorldToUIPoint(target, layer->transform(), local));
    glm::vec3 placed = layer->transform().TransformPoint(glm::vec3(local, 0));
    glm::vec3 screen = camera->WorldToScreenPoint(target);
    EXPECT_NEAR(placed.x, screen.x, 0.01f);
    EXPECT_NEAR(placed.y, screen.y, 0.01f);
    EXPECT_FALSE(camera->WorldToUIPoint({0, 2, -12}, layer->transform(), local)) << "behind the camera";
}

}  // namespace
