/*
 * Draws populated rounds without a window and checks that the targets can be seen, saving each
 * picture as a PNG. A test poses the camera, loads a layout under holder, lets NewRoundPopulation
 * fill it, and runs the engine for a while. The shared macro then follows the targets through
 * their carriers' moves, takes a picture with shoot and measures the colour around each target in
 * the pixels read back. The camera must be posed and given to the population before
 * refreshTargets, and the round cleared before the next layout is loaded.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "LevelTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Light.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/Render3D.h"
#include "frame/core/ResourceManager.h"
#include "level/CarrierUI.h"
#include "level/NewRoundPopulation.h"
#include "level/NewTargetCpt.h"
#include "level/NewTargetHelper.h"

using namespace leveltest;
using engine::GameObject;

namespace {

std::string artefact(const std::string& name) {
    std::string dir = std::string(ZORV_BINARY_DIR) + "/test-artifacts";
    // Creating a directory that already exists is not an error, so this can run for every picture.
    std::filesystem::create_directories(dir);
    return dir + "/" + name;
}

// The populated round layouts seen from the player's side, as pictures to look at, with
// the check that every target is in view and stands out from what is around it.
class RoundPicturesTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        engine::RendererOptions o;
        o.headless = true;
        // The macro's limits of 180 and 260 px are divided by a height of 1280, so they must
        // change together with this size.
        o.windowWidth = 720;
        o.windowHeight = 1280;
        // A fatal failure in SetUp keeps the test body from running, so nothing is drawn with a
        // renderer that did not start.
        ASSERT_TRUE(renderer.init(o));
        GameObject* cam = GameObject::Create("Main Camera");
        cam->setTag("MainCamera");
        camera = cam->AddComponent<engine::Camera>();
        // Used as it stands by the close-up test. The round tests replace it with 50 through
        // roundCamera.
        camera->fieldOfView = 52;
        GameObject* light = GameObject::Create("Directional Light");
        light->transform().setLocalEulerAngles({50, -30, 0});
        auto* l = light->AddComponent<engine::Light>();
        l->intensity = 0.75f;
        engine::Light::setAmbient(*engine::Color::fromHex("#737a90"));
        auto wall = [](const char* name, glm::vec3 pos, glm::vec3 rot, glm::vec3 scale, const char* colour) {
            GameObject* w = GameObject::Create(name);
            w->transform().setLocalPosition(pos);
            w->transform().setLocalEulerAngles(rot);
            w->transform().setLocalScale(scale);
            auto* m = w->AddComponent<engine::MeshRenderer>();
            m->primitive = engine::PrimitiveType::Plane;
            m->color = *engine::Color::fromHex(colour);
        };
        // The colour spreads of floor and back wall are about 48 and 29 before lighting, well
        // under the 120 asked of a target, so the background should not pass for one. The back
        // wall is a plane turned a quarter about x to stand upright.
        wall("floor", {0, 0, 6}, {0, 0, 0}, {30, 1, 30}, "#2c3a5c");
        wall("backWall", {0, 6, 4}, {-90, 0, 0}, {30, 1, 16}, "#1b2338");
        holder = GameObject::Create("round");
    }
    void wait(float seconds) {
        for (float s = 0; s < seconds; s += 1.0f / 30) eng.tick(1.0f / 30);
    }
    engine::Picture shoot(const std::string& file) {
        // The clear colour equals that of the back wall, so places beyond the wall's edges do not
        // stand out.
        renderer.beginFrame(*engine::Color::fromHex("#1b2338"));
        engine::render3D(renderer, *camera);
        // The pixels are read after the 3D pass and before endFrame, so the picture holds the
        // finished scene. A failed save is recorded, but the frame is still returned for the pixel
        // checks.
        engine::Picture frame = renderer.readPixels();
        renderer.endFrame();
        EXPECT_TRUE(frame.savePng(artefact(file)));
        return frame;
    }
    engine::Engine eng;
    engine::Renderer renderer;
    engine::Camera* camera = nullptr;
    GameObject* holder = nullptr;
    NewRoundPopulation pop;
};

// The gap between the strongest and weakest channel on a scale of 255: grey gives 0, and (1, 0.5,
// 0.25) gives 0.75 x 255 = 191. It is not divided by brightness, so a dark colour scores low even
// when it is pure.
int saturation(const engine::Color& c) {
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    return int((mx - mn) * 255);
}

// The level camera's pose at a round, fov 50.
void roundCamera(engine::Camera* camera) {
    camera->fieldOfView = 50;
    camera->transform().setLocalPosition({0, 4.9f, -14.5f});
    camera->transform().setLocalEulerAngles({2, 0, 0});
}

// Through the carriers' moves every target stays between the display's top 180 px and
// bottom 260 px, and inside the screen's sides; then the picture, where every target is
// among the most saturated things around it (carriers stay muted).
#define EXPECT_TARGETS_IN_VIEW_AND_CLEAR(file)                                                                   \
    do {                                                                                                         \
        for (int sample = 0; sample < 12; ++sample) {                                                            \
            for (NewTargetCpt* t : holder->GetComponentsInChildren<NewTargetCpt>()) {                            \
                for (float h : {0.05f, 1.0f}) {                                                                  \
                    const glm::vec3 v = camera->WorldToViewportPoint(t->thing->transform().TransformPoint({0, h, 0})); \
                    EXPECT_GT(v.y, 260.0f / 1280) << t->gameObject().path() << " at " << sample;                 \
                    EXPECT_LT(v.y, 1 - 180.0f / 1280) << t->gameObject().path() << " at " << sample;             \
                    EXPECT_GT(v.x, 0.0f) << t->gameObject().path() << " at " << sample;                          \
                    EXPECT_LT(v.x, 1.0f) << t->gameObject().path() << " at " << sample;                          \
                }                                                                                                \
            }                                                                                                    \
            wait(0.5f);                                                                                          \
        }                                                                                                        \
        engine::Picture frame = shoot(file);                                                                     \
        for (NewTargetCpt* t : holder->GetComponentsInChildren<NewTargetCpt>()) {                                \
            const glm::vec3 c = t->thing->transform().TransformPoint(glm::vec3(0, 0.45f, 0));                    \
            const glm::vec3 v = camera->WorldToViewportPoint(c);                                                 \
            EXPECT_GT(v.x, 0.03f) << t->gameObject().path();                                                     \
            EXPECT_LT(v.x, 0.97f) << t->gameObject().path();                                                     \
            EXPECT_GT(v.y, 0.1f);                                                                                \
            EXPECT_LT(v.y, 0.9f);                                                                                \
            const glm::vec3 s = camera->WorldToScreenPoint(c);                                                   \
            const int x = std::clamp(int(s.x), 0, frame.width() - 1);                                            \
            const int y = std::clamp(frame.height() - 1 - int(s.y), 0, frame.height() - 1);                      \
            int best = 0;                                                                                        \
            for (int dy = -14; dy <= 14; ++dy)                                                                   \
                for (int dx = -14; dx <= 14; ++dx)                                                               \
                    best = std::max(best, saturation(frame.pixel(std::clamp(x + dx, 0, frame.width() - 1),       \
                                                                 std::clamp(y + dy, 0, frame.height() - 1))));   \
            EXPECT_GT(best, 120) << t->gameObject().path() << " at " << x << "," << y;                           \
        }                                                                                                        \
    } while (0)

TEST_F(RoundPicturesTest, EveryLayoutOfTheEarlyLevelsShowsItsTargetsClearly) {
    const char* layouts[] = {"r_table", "r_floor", "r_wire", "r_cross", "r_roof",
                             "r_lifter", "r_table_wire", "r_floor_roof", "r_cross_lifter", "r_hall"};
    // Runs parallel to layouts: entry i is the id of layouts[i], and the order is not simply
    // ascending. A new layout needs an entry in both arrays and a higher loop bound.
    const int ids[] = {1, 3, 2, 4, 5, 6, 7, 8, 9, 10};
    roundCamera(camera);
    pop.mCamera = camera;
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(layouts[i]);
        holder->DestroyChildren();
        // The first six layouts are filled as level 9 and the other four as level 30. The layout
        // id is set afterwards, so that starting the level cannot replace it.
        startLevel(i < 6 ? 9 : 30, 1);
        model().roundPrefaId = ids[i];
        ASSERT_TRUE(ResourceManager::_Instance().LoadGameObjet(std::string("Mesh/Prefab/round/") + layouts[i], holder));
        pop.refreshTargets(holder);
        wait(4.0f);
        // Samples twelve times, 0.5 s apart, so another 6 s of moves are covered. At heights 0.05
        // and 1.0 a target must stay between 260 / 1280 = 0.203 and 1 - 180 / 1280 = 0.859 of the
        // view. In the picture the best pixel of a 29 x 29 patch around height 0.45 must exceed
        // 120. Screen y counts from the bottom and picture rows from the top, so y = 300 is read
        // from row 979.
        EXPECT_TARGETS_IN_VIEW_AND_CLEAR(std::string("level_round_") + layouts[i] + ".png");
        pop.clearAllTarget();
        // Gives the cleared targets a few ticks to leave before the next pass destroys the layout
        // they stood on.
        wait(0.1f);
    }
}

// The boss round of a boss level on each of the four boss layouts, loaded as the driver
// loads them, with their obstacle carriers.
TEST_F(RoundPicturesTest, EveryBossLayoutShowsItsTargetsClearly) {
    roundCamera(camera);
    pop.mCamera = camera;
    // Pairs of layout id and level. Each level must be a boss level whose fifth round is the boss
    // round, which is asserted below before anything is loaded.
    const std::pair<int, int> layoutAtLevel[] = {{11, 57}, {12, 60}, {13, 150}, {14, 150}};
    for (const auto& [id, level] : layoutAtLevel) {
        const std::string name = NewShootDefines::prefabBossConfig.find(id)->name;
        SCOPED_TRACE(name);
        holder->DestroyChildren();
        startLevel(level, 5);
        ASSERT_TRUE(model().isBossRound());
        model().roundPrefaId = id;
        ASSERT_TRUE(ResourceManager::_Instance().LoadGameObjet("Mesh/Prefab/boss/" + name, holder));
        // Taken from the same config entry as the layout's name, and set before refreshTargets so
        // that the population fills the scene that was actually loaded.
        pop.mBossSceneType = NewShootDefines::prefabBossConfig.find(id)->desId;
        pop.refreshTargets(holder);
        wait(4.0f);
        // The macro loops over the targets and would pass with none, so an empty boss round has to
        // be caught here.
        EXPECT_FALSE(holder->GetComponentsInChildren<NewTargetCpt>().empty());
        EXPECT_TARGETS_IN_VIEW_AND_CLEAR("level_boss_" + name + ".png");
        pop.clearAllTarget();
        wait(0.1f);
    }
}

// Makes a picture to look at and does not judge its pixels: apart from loading the layout, only
// the saving of the file is checked. The two targets are put on the mount by hand, without
// NewRoundPopulation, so their places are the same in every run.
TEST_F(RoundPicturesTest, CloseUpsOfABoardAndABottleOnTheirCarrier) {
    GameObject* layout = ResourceManager::_Instance().LoadGameObjet("Mesh/Prefab/round/r_table", holder);
    ASSERT_TRUE(layout);
    GameObject* mount = layout->GetChild(0)->Find("carrier");
    for (auto [kind, x] : {std::pair{1, -0.6f}, std::pair{3, 0.6f}}) {
        GameObject* t = NewTargetHelper::_Instance().getTargetByIdx(kind)->Instantiate(mount);
        // The position is local to the mount, which puts the board and the bottle 1.2 apart on
        // either side of its middle.
        t->transform().setLocalPosition({x, 0, 0});
    }
    wait(0.2f);
    // Moved after the ticks and close to the table, with a steeper downward tilt of 12 degrees
    // than the 2 degrees used for whole rounds.
    camera->transform().setLocalPosition({0, 1.9f, -3.6f});
    camera->transform().setLocalEulerAngles({12, 0, 0});
    shoot("level_closeup_board_bottle.png");
}

}  // namespace
