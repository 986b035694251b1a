#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/scene3d/Light.h"

using namespace engine;

namespace {

bool same(Color a, Color b) { return a.r8() == b.r8() && a.g8() == b.g8() && a.b8() == b.b8(); }

// A scene with a key light and a helper light that is switched off: the helper's
// ambient must not reach the scene, whichever of the two was read last.
TEST(LightTest, TheAmbientComesFromTheLightThatLightsTheScene) {
    Engine engine;
    const Color shared = Color::rgb8(0x40, 0x40, 0x40);
    Light::setAmbient(shared);
    auto prefab = Prefab::FromText(R"({"name": "Stage", "children": [
        {"name": "Key", "components": [{"type": "Light", "intensity": 0.75, "ambient": "#737a90"}]},
        {"name": "Helper", "components": [{"type": "Light", "intensity": 0.3, "ambient": "#000000"}]}]})",
                                   "Stage");
    ASSERT_TRUE(prefab);
    GameObject* stage = prefab->Instantiate();
    ASSERT_NE(stage, nullptr);
    GameObject* key = stage->Find("Key");
    GameObject* helper = stage->Find("Helper");
    ASSERT_TRUE(key && helper);
    helper->SetActive(false);

    SceneLighting lit = Light::lightingFor(nullptr);
    EXPECT_TRUE(lit.lightEnabled);
    EXPECT_FLOAT_EQ(lit.lightIntensity, 0.75f);
    EXPECT_TRUE(same(lit.ambient, *Color::fromHex("#737a90")));
    // Reading a prefab leaves the shared ambient alone.
    EXPECT_TRUE(same(Light::ambient(), shared));

    // With every light off only the shared ambient is left.
    key->SetActive(false);
    lit = Light::lightingFor(nullptr);
    EXPECT_FALSE(lit.lightEnabled);
    EXPECT_TRUE(same(lit.ambient, shared));
    GameObject::Destroy(stage);
}

}  // namespace
