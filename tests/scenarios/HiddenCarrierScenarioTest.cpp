// A boss round whose layout keeps a carrier hidden until a kill brings it out: before the
// kill the carrier is not drawn and its targets cannot be hit; after it the carrier moves in
// and is drawn. Seeded so the packaged data and the game's own random streams pick the
// bunker layout for the fifth round.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Physics.h"
#include "frame/messages/MessageCenter.h"
#include "level/CarrierUI.h"
#include "level/NewLevelModel.h"
#include "level/NewShootLevelUI.h"
#include "level/NewTargetCpt.h"
#include "player/PlayerDataModel.h"
#include "support/GameHarness.h"

using engine::GameObject;

namespace {

constexpr int kGun = 46;

NewLevelModel& model() { return NewLevelModel::_Instance(); }
bool shooting() { return !model().isPause && model().GameState() == NL_LEVEL_STATE::SHOOTING; }

testsupport::GameHarness::Options options(uint64_t seed) {
    testsupport::GameHarness::Options o;
    o.seed = seed;
    o.drawInterval = 100000;
    return o;
}

// Clears rounds one to four as their last kill would and waits for the boss round to play.
bool reachBossRound(testsupport::GameHarness& h, int level) {
    PlayerDataModel::_Instance().setChallengeLevel(level);
    PlayerDataModel::_Instance().setDoubleSeat(kGun);
    if (!h.tap("BtnShootLevel")) return false;
    for (float t = 0; t < 40 && !(model().isBossRound() && shooting()); t += 0.1f) {
        if (model().roundIdx < 5 && shooting()) {
            model().setScore(model().targetScore);
            MessageCenter::_Instance().SendMsg("nl_check_round_over");
        }
        if (!h.wait(0.1f)) return false;
    }
    return model().isBossRound() && shooting();
}

CarrierUI* hiddenCarrier() {
    engine::Scene* level = engine::SceneManager::get().GetScene("Level");
    if (!level) return nullptr;
    for (const auto& root : level->roots())
        for (CarrierUI* c : root->GetComponentsInChildren<CarrierUI>(true))
            if (c->appearWay == 3) return c;
    return nullptr;
}

// Whether a shot aimed at the target from the level camera would strike it.
bool hittable(NewTargetCpt* t) {
    GameObject* camObj = engine::SceneManager::get().Find("LevelCamera");
    if (!camObj || !t->thing) return false;
    auto* cam = camObj->GetComponent<engine::Camera>();
    const glm::vec3 s = cam->WorldToScreenPoint(t->thing->transform().TransformPoint({0, 0.45f, 0}));
    if (s.z <= 0 || s.x < 0 || s.x > 720 || s.y < 0 || s.y > 1280) return false;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(cam->ScreenPointToRay(glm::vec2(s)), hit, 100.0f)) return false;
    for (GameObject* o = hit.gameObject; o; o = o->parent())
        if (o == &t->gameObject()) return true;
    return false;
}

// Level 90 with seed 1 draws the bunker for its boss round; its roof is hidden until the
// round brings it out, which it does as soon as the roof holds a target.
TEST(HiddenCarrier, TheBunkerRoofIsBroughtOutAndDrawnWithHittableTargets) {
    testsupport::GameHarness h(options(1));
    ASSERT_TRUE(h.started()) << h.error();
    ASSERT_TRUE(reachBossRound(h, 90)) << h.error();
    ASSERT_EQ(model().roundPrefabName, "b_bunker");
    CarrierUI* roof = hiddenCarrier();
    ASSERT_NE(roof, nullptr) << "the bunker keeps a carrier hidden until revealed";
    ASSERT_NE(roof->mCarrier, nullptr);
    ASSERT_TRUE(h.wait(1.0f));
    EXPECT_TRUE(roof->mCarrier->activeInHierarchy()) << roof->gameObject().name() << " was never brought out";
    int live = 0, hit = 0;
    for (NewTargetCpt* t : roof->mCarrier->GetComponentsInChildren<NewTargetCpt>()) {
        if (t->isDestoryed()) continue;
        ++live;
        hit += hittable(t);
    }
    EXPECT_GT(live, 0);
    EXPECT_GT(hit, 0) << "none of the roof's " << live << " targets can be shot";
    const std::string path = h.screenshot("hidden-carrier-01-bunker-roof-out");
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

}  // namespace
