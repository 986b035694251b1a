/*
 * Renders small scenes without a window and reads the pixels back to check lighting, highlights,
 * text, particles and preview cameras. The fixture sets up a camera and a light; a test adds
 * objects, lets time pass with tick, calls draw and then samples the stored frame at projected
 * world points. A sample shows the last draw, so any change to the scene or camera needs a new
 * draw first. The UI particle test and the preview stage test do without the fixture, and the
 * latter checks projected points instead of pixels.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Highlight.h"
#include "engine/scene3d/Light.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/ParticleSystem.h"
#include "engine/scene3d/PreviewStage.h"
#include "engine/scene3d/Render3D.h"
#include "engine/scene3d/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

// Its red of 27 is what tells it from the gold and orange samples: its blue of 56 would pass their
// upper limits on blue.
const Color kBackground = Color::rgb8(0x1b, 0x23, 0x38);

// Creating the directory does nothing when it already exists, so every caller can ask for a path
// without any setup.
std::string artefact(const std::string& name) {
    std::string dir = std::string(ZORV_BINARY_DIR) + "/test-artifacts";
    std::filesystem::create_directories(dir);
    return dir + "/" + name;
}

class Render3DTest : public ::testing::Test {
protected:
    // Runs before each fixture test; a failed renderer start ends it and the test body is skipped.
    // The ambient colour is set through a static call and one test turns it white, so it has to be
    // set again here.
    void SetUp() override {
        RendererOptions o;
        o.headless = true;
        ASSERT_TRUE(renderer.init(o));
        GameObject* cam = GameObject::Create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setLocalPosition({0, 3, -8});
        // Pitched down 15 degrees from 8 units away, the view axis drops about 2.1 units and
        // passes x = z = 0 at a height of about 0.9, which keeps objects near the origin in view.
        cam->transform().setLocalEulerAngles({15, 0, 0});
        camera = cam->AddComponent<Camera>();
        camera->fieldOfView = 50;
        lightObj = GameObject::Create("Directional Light");
        lightObj->transform().setLocalEulerAngles({40, -20, 0});  // down, forwards and to the left
        light = lightObj->AddComponent<Light>();
        light->intensity = 0.8f;
        Light::setAmbient(Color(0.3f, 0.3f, 0.32f));
    }
    // Projects with the camera as it is now but reads the frame of the last draw, so the two agree
    // only if the camera has not moved since.
    SDL_Color pixel(glm::vec3 world) {
        glm::vec3 s = camera->WorldToScreenPoint(world);
        return pixelAt(int(s.x), int(s.y));
    }
    SDL_Color pixelAt(int x, int yUp) {
        // Screen points count y from the bottom while picture rows count from the top: with a
        // height of 1280, yUp = 1270 reads row 9.
        Color c = frame.pixel(x, renderer.canvasHeight() - 1 - yUp);
        return {c.r8(), c.g8(), c.b8(), c.a8()};
    }
    void draw() {
        renderer.beginFrame(kBackground);
        render3D(renderer, *camera);
        frame = renderer.readPixels();
    }
    static int brightness(SDL_Color c) { return c.r + c.g + c.b; }

    Engine engine;
    Renderer renderer;
    Camera* camera = nullptr;
    // Kept beside the component so that a test can deactivate the whole object. The fixture does
    // not delete the objects behind these pointers.
    GameObject* lightObj = nullptr;
    Light* light = nullptr;
    Picture frame;
};

TEST_F(Render3DTest, LitBoxFromComponentsAndAHiddenLight) {
    GameObject* box = GameObject::Create("crate");
    box->transform().setLocalScale({2, 2, 2});
    box->transform().setLocalEulerAngles({0, -30, 0});  // front turns right, left side comes into view
    box->AddComponent<MeshRenderer>()->color = Color::rgb8(0x45, 0xc4, 0x5a);
    GameObject* floor = GameObject::Create("floor");
    floor->transform().setLocalPosition({0, -1, 4});
    floor->transform().setLocalScale({12, 1, 16});
    auto* floorMesh = floor->AddComponent<MeshRenderer>();
    floorMesh->primitive = PrimitiveType::Plane;
    floorMesh->color = Color::rgb8(0x33, 0x45, 0x6e);

    draw();
    ASSERT_TRUE(renderer.savePng(artefact("scene3d_components_lit_box.png")));
    glm::quat r = box->transform().rotation();
    SDL_Color front = pixel(r * glm::vec3(0, 0, -1));    // face centres of the 2-unit box
    SDL_Color left = pixel(r * glm::vec3(-1, 0, 0));
    SDL_Color top = pixel(r * glm::vec3(0, 1, 0));
    // The cosine between the face normal and the direction to the light is about 0.75 for the
    // front, 0.64 for the top and 0.13 for the left side, which leaves wide margins for these
    // comparisons.
    EXPECT_GT(brightness(front), brightness(left) + 40) << "the light comes from above, behind the camera, on the right";
    EXPECT_GT(brightness(top), brightness(left));
    EXPECT_GT(int(front.g), int(front.r) + 50) << "keeps its green";
    EXPECT_EQ(pixelAt(10, 1270).b, kBackground.b8()) << "sky stays background";

    lightObj->SetActive(false);
    draw();
    SDL_Color flatFront = pixel(r * glm::vec3(0, 0, -1)), flatLeft = pixel(r * glm::vec3(-1, 0, 0));
    EXPECT_EQ(flatFront.g, flatLeft.g) << "ambient alone shades every face alike";
    // Green 0xc4 is 196, and 196 * 0.3 = 58.8; the tolerance covers rounding.
    EXPECT_NEAR(flatFront.g, 0xc4 * 0.3, 2);
    Light::setAmbient(Color::white());
    draw();
    EXPECT_NEAR(pixel(r * glm::vec3(0, 0, -1)).g, 0xc4, 2) << "white ambient shows the plain colour";
}

TEST_F(Render3DTest, HighlightFlashesUntilSwitchedOff) {
    GameObject* target = GameObject::Create("target");
    auto* mesh = target->AddComponent<MeshRenderer>();
    mesh->color = Color(0.4f, 0.1f, 0.1f);
    // Unlit, so the scene light adds nothing and a change in brightness can come only from the
    // highlight.
    mesh->lit = false;
    auto* high = target->AddComponent<Highlight>();
    high->period = 1.0f;
    draw();
    int dark = pixel({0, 0, -0.5f}).g;
    for (int i = 0; i < 30; ++i) engine.tick(1.0f / 60.0f);  // half a pulse: the peak
    draw();
    int bright = pixel({0, 0, -0.5f}).g;
    EXPECT_GT(bright, dark + 60);
    // The next draw follows without a tick, so switching off must clear the glow at once and not
    // wait for an update.
    high->SetFlashing(false);
    draw();
    EXPECT_NEAR(pixel({0, 0, -0.5f}).g, dark, 2);
    // Fifty ticks have now passed, 0.83 of the period. A pulse still running would be between its
    // ends and would show.
    for (int i = 0; i < 20; ++i) engine.tick(1.0f / 60.0f);
    draw();
    EXPECT_NEAR(pixel({0, 0, -0.5f}).g, dark, 2) << "stays off";
}

TEST_F(Render3DTest, WorldTextAndParticlesFaceTheCamera) {
    GameObject* label = GameObject::Create("number");
    label->transform().setLocalPosition({0, 1, 0});
    auto* text = label->AddComponent<WorldText>();
    text->text = "888";
    text->color = Color::rgb8(0xff, 0xd2, 0x3f);
    text->pixelsPerUnit = 60;

    GameObject* sparks = GameObject::Create("sparks");
    sparks->transform().setLocalPosition({-1.2f, -0.5f, 0});
    auto* ps = sparks->AddComponent<ParticleSystem>();
    ps->settings().startSpeed = 0;
    ps->settings().startSize = 0.6f;
    ps->settings().startLifetime = 5;
    ps->settings().rateOverTime = 0;
    // With a rate of 0, this burst of one particle at time 0 is the sole source, so the count
    // below is exact. Zero speed keeps the particle at the emitter, and a lifetime of 5 outlasts
    // the two ticks.
    ps->settings().bursts = {{0, 1}};
    ps->settings().startColor = Color(1, 0.5f, 0.1f);
    // Restarted after the settings are in place, so that the burst at time 0 runs with them.
    ps->Restart();
    engine.tick(1.0f / 60.0f);
    engine.tick(1.0f / 60.0f);
    ASSERT_EQ(ps->particleCount(), 1);

    draw();
    ASSERT_TRUE(renderer.savePng(artefact("scene3d_text_particles.png")));
    // The text's block around its centre holds gold pixels.
    glm::vec3 c = camera->WorldToScreenPoint({0, 1, 0});
    int gold = 0;
    for (int dy = -20; dy <= 20; dy += 2)
        for (int dx = -60; dx <= 60; dx += 2) {
            SDL_Color p = pixelAt(int(c.x) + dx, int(c.y) + dy);
            if (p.r > 200 && p.g > 150 && p.b < 120) ++gold;
        }
    // The grid takes 61 by 21 samples, 1281 in all. The limit is low because digits are thin
    // strokes with gaps between them.
    EXPECT_GT(gold, 30);
    SDL_Color spark = pixel({-1.2f, -0.5f, 0});
    EXPECT_GT(spark.r, 200);
    EXPECT_LT(spark.b, 120);

    // Turning the camera keeps the text facing it: still drawn, still gold.
    camera->transform().setLocalPosition({8, 1, 0});
    // From here the camera looks along -x, a quarter turn from its first heading. Text with a
    // fixed orientation would be seen edge-on and leave almost no gold pixels.
    camera->transform().setLocalEulerAngles({0, -90, 0});
    draw();
    // Projected again because the old screen point belongs to the previous camera position.
    c = camera->WorldToScreenPoint({0, 1, 0});
    gold = 0;
    for (int dy = -20; dy <= 20; dy += 2)
        for (int dx = -60; dx <= 60; dx += 2) {
            SDL_Color p = pixelAt(int(c.x) + dx, int(c.y) + dy);
            if (p.r > 200 && p.g > 150 && p.b < 120) ++gold;
        }
    EXPECT_GT(gold, 30);
}

}  // namespace

namespace {

TEST(ParticleSystemUiTest, CanvasDrawsUiParticlesInTreeOrderAndTheyNeverCatchTouches) {
    Renderer renderer;
    RendererOptions o;
    o.headless = true;
    ASSERT_TRUE(renderer.init(o));
    Engine engine;
    GameObject* canvasObj = GameObject::CreateUI("Canvas");
    canvasObj->AddComponent<Canvas>();
    GameObject* fx = GameObject::CreateUI("Gun_merge", canvasObj);
    fx->rectTransform()->setAnchoredPosition({0, 0});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->settings().startSpeed = 0;
    ps->settings().startSize = 60;  // UI units
    ps->settings().rateOverTime = 0;
    ps->settings().bursts = {{0, 1}};
    ps->settings().startColor = Color(1, 0.85f, 0.2f);
    // The order matters: the screen size feeds the layout, the layout places the effect, and only
    // then does the restart emit at that place.
    UI::setScreenSize({float(renderer.canvasWidth()), float(renderer.canvasHeight())});
    UI::layout();  // the effect sits at the canvas centre before it starts
    ps->Restart();
    engine.tick(1.0f / 60.0f);
    ASSERT_EQ(ps->particleCount(), 1);
    EXPECT_TRUE(ps->inUiSpace());

    renderer.beginFrame(kBackground);
    UI::render(renderer);
    ASSERT_TRUE(renderer.savePng(artefact("scene3d_ui_particle.png")));
    glm::vec3 at = fx->transform().position();  // screen pixels, y up
    Picture frame = renderer.readPixels();
    // The object's position is already in screen pixels, so no camera projection is needed, only
    // the flip of y.
    Color c = frame.pixel(int(at.x), renderer.canvasHeight() - 1 - int(at.y));
    EXPECT_GT(c.r, 0.9f);
    EXPECT_GT(c.g, 0.7f);
    EXPECT_EQ(UI::raycast({at.x, at.y}), nullptr) << "particles are not touch targets";
}

}  // namespace

namespace {

TEST(PreviewStageTest, DefaultCameraFramesTheWholeTreeAndAddsALight) {
    Engine engine;
    GameObject* root = GameObject::Create("piece");
    GameObject* a = GameObject::Create("a", root);
    a->transform().setLocalPosition({-3, 0, 2});
    a->AddComponent<MeshRenderer>();
    GameObject* b = GameObject::Create("b", root);
    b->transform().setLocalPosition({4, 2, -1});
    b->AddComponent<MeshRenderer>();
    Camera* cam = stageForPreview(*root);
    ASSERT_TRUE(cam);
    EXPECT_TRUE(Light::lightingFor(root->scene()).lightEnabled) << "a light was added";
    // The two unit boxes together span x -3.5 to 4.5, y -0.5 to 2.5 and z -1.5 to 2.5. The first
    // two points are corners of the boxes themselves; the third is a corner of the joint bounds
    // that neither box touches. Viewport x and y between 0 and 1 with positive z mean in view and
    // in front of the camera.
    for (glm::vec3 corner : {glm::vec3(-3.5f, -0.5f, 2.5f), glm::vec3(4.5f, 2.5f, -1.5f), glm::vec3(-3.5f, 2.5f, -1.5f)}) {
        glm::vec3 v = cam->WorldToViewportPoint(corner);
        EXPECT_GT(v.z, 0);
        EXPECT_GT(v.x, 0);
        EXPECT_LT(v.x, 1);
        EXPECT_GT(v.y, 0);
        EXPECT_LT(v.y, 1);
    }
    // A tree with its own camera keeps it.
    GameObject* withCam = GameObject::Create("level");
    Camera* own = GameObject::Create("Main Camera", withCam)->AddComponent<Camera>();
    EXPECT_EQ(stageForPreview(*withCam), own);
}

}  // namespace

namespace {

// Covers one-off bursts: Emit adds particles at once, without a tick, while the emitter stays
// stopped.
TEST_F(Render3DTest, EmitBurstsSparksFromAStoppedEmitterWhereItStands) {
    GameObject* e = GameObject::Create("Gun_SparkExplosion");
    auto* ps = e->AddComponent<ParticleSystem>();
    ps->settings().rateOverTime = 0;
    ps->settings().startLifetime = 0.4f;
    ps->settings().startSpeed = 0;
    ps->settings().startSize = 0.5f;
    ps->settings().startColor = Color::rgb8(0xff, 0xd0, 0x20);
    ps->Stop(true);
    engine.tick(0.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    const glm::vec3 at(1.0f, 0.5f, 2.0f);
    // Moved only after the stop and the tick, so the burst must use the emitter's present position
    // and not an earlier one.
    e->transform().setLocalPosition(at);
    ps->Emit(12);
    EXPECT_EQ(ps->particleCount(), 12);
    draw();
    SDL_Color c = pixel(at);
    EXPECT_GT(c.r, 200);
    EXPECT_GT(c.g, 150);
    EXPECT_LT(c.b, 100) << "the burst shows at the emitter";
    // Thirty ticks make 0.5 seconds, just past the lifetime of 0.4.
    for (int i = 0; i < 30; ++i) engine.tick(1.0f / 60.0f);
    EXPECT_EQ(ps->particleCount(), 0) << "and is gone after its lifetime";
    EXPECT_FALSE(ps->isEmitting()) << "a burst does not start the emitter";
}

}  // namespace
