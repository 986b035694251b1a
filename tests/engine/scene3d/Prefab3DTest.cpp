/*
 * Builds prefabs from JSON text and from the assets directory, then checks the scene objects that
 * come out. One large sample is instantiated and followed through component fields, ray queries,
 * ticked animation and effect lengths, so later checks in that test depend on the state earlier
 * ones leave. Smaller texts cover how a camera joins the canvas order and how a wrong field makes
 * parsing return null and log the cause. Each test makes its own Engine first, and animation time
 * moves only when a test calls tick.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/BoxCollider.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Highlight.h"
#include "engine/scene3d/Light.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/ParticleSystem.h"
#include "engine/scene3d/Physics.h"
#include "engine/scene3d/SphereCollider.h"
#include "engine/scene3d/WorldText.h"

using namespace engine;

namespace {

// The checks are worked out from these numbers, so change both together. Track paths such as
// "thing" name children of the object that holds the Animator. "broken" gives neither length nor
// loop and so relies on the defaults, while "smoke" starts inactive and "sparks" has its emission
// off for the effect length checks.
const char* kTarget = R"({
  "name": "Target",
  "transform": {"position": [0, 0, 5], "rotation": [0, 30, 0], "scale": [2, 2, 2]},
  "components": [
    {"type": "BoxCollider", "size": [1, 2, 0.5], "center": [0, 0.5, 0]},
    {"type": "Animator", "defaultState": "idle", "clips": [
      {"name": "idle", "loop": true, "length": 1,
       "tracks": [{"path": "thing", "property": "rotation", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 360, 0]}]}]},
      {"name": "broken", "tracks": [{"path": "thing", "property": "active", "keys": [{"t": 0, "v": false}]}],
       "events": [{"t": 0.5, "function": "onBroken"}]}
    ]},
    {"type": "Highlight", "color": "#ffd23f", "period": 0.6, "flashing": false}
  ],
  "children": [
    {"name": "thing", "transform": {},
     "components": [{"type": "MeshRenderer", "primitive": "cylinder", "color": "#e5484d", "depthBias": 0.05}]},
    {"name": "bloodTile", "transform": {"position": [0, 1.4, 0], "scale": [1, 0.12, 1]},
     "components": [{"type": "MeshRenderer", "primitive": "quad", "color": "#45c45a", "material": "tickBar",
                     "lit": false, "floats": {"_tickWidth": 0.486, "_enable": 1}}]},
    {"name": "Blood", "transform": {"position": [0, 1.8, 0]}, "children": [
      {"name": "number", "transform": {},
       "components": [{"type": "WorldText", "text": "120", "fontSize": 40, "color": "#ffffff", "pixelsPerUnit": 80}]}]},
    {"name": "smoke", "active": false, "transform": {},
     "components": [{"type": "ParticleSystem", "duration": 2, "loop": false, "startDelay": 0.5,
                     "startLifetime": [1, 3], "rate": 20, "bursts": [[0, 5]], "shape": "sphere",
                     "sizeOverLifetime": [[0, 1], [1, 0]], "colorOverLifetime": [[0, "#ffffff"], [1, "#ffffff00"]]}]},
    {"name": "sparks", "transform": {},
     "components": [{"type": "ParticleSystem", "loop": true, "emission": false, "playOnAwake": false}]}
  ]
})";

TEST(Prefab3DTest, BuildsMeshesCollidersAnimatorsParticlesAndTexts) {
    Engine engine;
    auto prefab = Prefab::FromText(kTarget, "test/Target");
    ASSERT_TRUE(prefab);
    GameObject* t = prefab->Instantiate();
    ASSERT_TRUE(t);

    auto* box = t->GetComponent<BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->size, glm::vec3(1, 2, 0.5f));
    auto* bar = t->Find("bloodTile")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->primitive, PrimitiveType::Quad);
    EXPECT_FLOAT_EQ(bar->GetFloat("_tickWidth"), 0.486f);
    // Storing 0 and then reading with a fallback of 1 shows that a stored zero counts as a value;
    // the fallback is used only for a name that was not set, as with "_missing".
    bar->SetFloat("_enable", 0);
    EXPECT_FLOAT_EQ(bar->GetFloat("_enable", 1), 0);
    EXPECT_FLOAT_EQ(bar->GetFloat("_missing", 7), 7);
    EXPECT_EQ(t->Find("thing")->GetComponent<MeshRenderer>()->color, *Color::fromHex("#e5484d"));
    EXPECT_EQ(t->Find("Blood/number")->GetComponent<WorldText>()->text, "120");
    EXPECT_FALSE(t->GetComponent<Highlight>()->IsFlashing());

    // The collider sits where the prefab put it: scaled, turned and lifted by its centre.
    auto hit = Physics::Raycast(Ray({0, 1, -5}, {0, 0, 1}), 100);
    // The assertion ends the test on a miss, because the next line dereferences the result.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, t);
    // Local y from -0.5 to 1.5, doubled: the box spans y = -1 to 3.
    EXPECT_TRUE(Physics::Raycast(Ray({0, 2.9f, -5}, {0, 0, 1}), 100));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 3.1f, -5}, {0, 0, 1}), 100));
    // This ray proves that the centre offset is applied: without it the box would span y = -2 to
    // 2, and a ray at -1.1 would hit.
    EXPECT_FALSE(Physics::Raycast(Ray({0, -1.1f, -5}, {0, 0, 1}), 100));

    // The default state plays; "broken" hides the model and calls the owner.
    auto* anim = t->GetComponent<Animator>();
    // The idle clip turns from 0 to 360 degrees over one second, so a quarter of a second gives
    // 90. The turn is read from the child, not from the root that holds the Animator.
    engine.tick(0.25f);
    EXPECT_TRUE(anim->IsPlaying("idle"));
    EXPECT_NEAR(t->Find("thing")->transform().localEulerAngles().y, 90, 1e-3f);
    int broken = 0;
    // The event is received by a method registered on another component of the same object. The
    // lambda refers to the local counter, so no tick may run after the counter is gone.
    t->GetComponent<Highlight>()->registerMethod("onBroken", [&] { ++broken; });
    anim->Play("broken");
    // No tick lies between Play and this check, so the key at time 0 must be applied by Play
    // itself.
    EXPECT_FALSE(t->Find("thing")->activeSelf());
    // Sixty steps make one second, which passes the event at 0.5 once. A count of 2 would mean
    // that the clip looped or the event fired again.
    for (int i = 0; i < 60; ++i) engine.tick(1.0f / 60.0f);
    EXPECT_EQ(broken, 1);

    // Effect length: the smoke counts even while hidden; the sparks emit nothing and so do not.
    EXPECT_FLOAT_EQ(ParticleSystem::EffectLength(*t), 0.5f + 3.0f);
    // Only the emission switch changes here. The same looping emitter, ignored a moment ago, now
    // turns the result into -1, the value for an effect without an end.
    t->Find("sparks")->GetComponent<ParticleSystem>()->setEmissionEnabled(true);
    EXPECT_FLOAT_EQ(ParticleSystem::EffectLength(*t), -1.0f) << "a looping emitter makes it endless";
    EXPECT_FLOAT_EQ(ParticleSystem::EffectLength(*t->Find("thing")), 0.0f) << "no emitters";
}

// The two cameras differ in whether the prefab gives a "sortOrder": the one with 15 joins the
// canvas order, the one without it stays out.
TEST(Prefab3DTest, ALevelCameraTakesItsCanvasOrderFromThePrefab) {
    Engine engine;
    auto prefab = Prefab::FromText(R"({"name": "Level", "transform": {}, "children": [
        {"name": "Camera", "transform": {"position": [0, 3, -9]},
         "components": [{"type": "Camera", "fieldOfView": 45, "sortOrder": 15, "blocksTouches": true}]},
        {"name": "Preview", "transform": {}, "components": [{"type": "Camera"}]},
        {"name": "Directional Light", "transform": {}, "components": [{"type": "Light", "groundShade": 0.4}]}]})",
                                   "test/Level");
    ASSERT_TRUE(prefab);
    GameObject* level = prefab->Instantiate();
    auto* cam = level->Find("Camera")->GetComponent<Camera>();
    EXPECT_TRUE(cam->inCanvasOrder());
    EXPECT_EQ(cam->sortOrder(), 15);
    EXPECT_TRUE(cam->blocksTouches);
    EXPECT_FALSE(level->Find("Preview")->GetComponent<Camera>()->inCanvasOrder()) << "drawn before the canvases";
    EXPECT_FLOAT_EQ(level->Find("Directional Light")->GetComponent<Light>()->groundShade, 0.4f);
}

// Each row pairs one faulty component with a word the log must contain. The rows cover unknown
// names, wrong value types, numbers out of range such as a groundShade of 1.5, and arrays of the
// wrong length such as a burst without its count.
TEST(Prefab3DTest, BadFieldsFailThePrefabWithAClearLine) {
    Engine engine;
    const struct {
        const char* component;
        const char* mentions;
    } cases[] = {
        {R"({"type": "MeshRenderer", "primitive": "teapot"})", "teapot"},
        {R"({"type": "MeshRenderer", "floats": {"_tickWidth": "wide"}})", "_tickWidth"},
        {R"({"type": "BoxCollider", "size": "big"})", "size"},
        {R"({"type": "SphereCollider", "radius": -1})", "radius"},
        {R"({"type": "Camera", "fieldOfView": 0})", "fieldOfView"},
        {R"({"type": "Light", "groundShade": 1.5})", "groundShade"},
        {R"({"type": "Animator", "clips": [{"tracks": []}]})", "name"},
        {R"({"type": "Animator", "clips": [{"name": "a", "tracks": [{"property": "size", "keys": [{"t": 0, "v": 1}]}]}]})",
         "unknown property"},
        {R"({"type": "Animator", "clips": ["NoSuchClip"]})", "NoSuchClip"},
        {R"({"type": "ParticleSystem", "shape": "donut"})", "donut"},
        {R"({"type": "ParticleSystem", "bursts": [[0]]})", "bursts"},
        {R"({"type": "ParticleSystem", "startLifetime": [1, 2, 3]})", "startLifetime"},
        {R"({"type": "WorldText", "fontSize": 0})", "fontSize"},
    };
    for (const auto& c : cases) {
        std::string logged;
        // The hook writes to a string that lives for one pass of the loop, so it has to be removed
        // before the pass ends.
        int hook = Log::addHook([&](LogLevel, std::string_view msg) { logged += std::string(msg) + "\n"; });
        std::string text = std::string(R"({"name": "X", "transform": {}, "components": [)") + c.component + "]}";
        // A non-fatal check is needed here: an assertion would return at once and leave the hook
        // registered with a reference to a dead string.
        EXPECT_EQ(Prefab::FromText(text, "test/Bad"), nullptr) << c.component;
        Log::removeHook(hook);
        EXPECT_NE(logged.find(c.mentions), std::string::npos) << c.component << " logged: " << logged;
        EXPECT_NE(logged.find("test/Bad"), std::string::npos) << logged;
    }
}

TEST(Prefab3DTest, ShippedLevelPiecesLoad) {
    Engine engine;
    // The paths below are relative to the assets directory, so it is set before the first load.
    Paths::setAssetsDir(ZORV_ASSET_DIR);
    for (const char* path : {"Mesh/Prefab/preview/DemoLevel", "Mesh/Prefab/decorates/Crate"}) {
        GameObject* o = Prefab::Instantiate(path);
        ASSERT_TRUE(o) << path;
        EXPECT_FALSE(o->GetComponentsInChildren<MeshRenderer>().empty()) << path;
    }
}

}  // namespace
