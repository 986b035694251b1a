/*
 * Runs a small camera rig and two decal objects on a real engine, frame by frame, and counts the
 * messages they send when their work ends. A round change may end through a clip's event, a jump
 * to an end pose, a marker or a watchdog, and each way must report the round a single time and
 * lift the pause. Decals go back to their pool through a timer or a forced return, whichever comes
 * first. The message logs are members, so they listen before SetUp runs and their counts add up
 * over a whole test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/scene3d/Animator.h"
#include "level/CameraEmotion.h"
#include "level/DecalDestroyer.h"
#include "level/LevelTestSupport.h"

namespace {

using engine::GameObject;
using leveltest::MessageLog;

// A camera with the moves of rounds 1 and 2: pos1 reports its arrival, pos2 has no event.
const char* kCamera = R"({"name": "Rig", "transform": {}, "children": [
  {"name": "Cam", "transform": {"position": [0, 0, -5]}, "components": [
     {"type": "Camera"},
     {"type": "Animator", "clips": [
        {"name": "pos1", "length": 1.0, "tracks": [{"path": "", "property": "position",
           "keys": [{"t": 0, "v": [0, 0, -5]}, {"t": 1.0, "v": [0, 2, -9]}]}],
         "events": [{"t": 1.0, "function": "onMoveToPos1"}]},
        {"name": "pos2", "length": 1.0, "tracks": [{"path": "", "property": "position",
           "keys": [{"t": 0, "v": [0, 2, -9]}, {"t": 1.0, "v": [24, 2, -9]}]}]}]},
     {"type": "CameraEmotion"}]},
  {"name": "CameraPoints", "transform": {}, "children": [
     {"name": "pos3", "transform": {"position": [48, 2, -9]}}]}]})";

class CameraEmotionTest : public ::testing::Test {
protected:
    // The round model is a singleton shared by all tests in the process, so it is cleared both
    // here and in TearDown; a pause left behind would otherwise reach the next test.
    void SetUp() override {
        NewLevelModel::_Instance().clearState();
        auto prefab = engine::Prefab::FromText(kCamera, "camera");
        ASSERT_TRUE(prefab);
        rig = prefab->Instantiate();
        cam = rig->Find("Cam")->GetComponent<CameraEmotion>();
        ASSERT_NE(cam, nullptr);
        tick(2);
    }
    void TearDown() override { NewLevelModel::_Instance().clearState(); }
    // Frames are a sixtieth of a second, so 60 of them play the one-second clips once.
    void tick(int frames) {
        for (int i = 0; i < frames; ++i) engine.tick(1.0f / 60.0f);
    }
    glm::vec3 camPos() { return rig->Find("Cam")->transform().position(); }

    engine::Engine engine;
    GameObject* rig = nullptr;
    CameraEmotion* cam = nullptr;
    MessageLog log{{"nl_round_change_done"}};
};

TEST_F(CameraEmotionTest, AnAuthoredMoveReportsItsRoundOnceWhenItEnds) {
    cam->ChangeToRound(1);
    EXPECT_TRUE(NewLevelModel::_Instance().isPause) << "no shot while the camera walks";
    // Half a second in, the clip is still short of its event at 1.0 s; the next 40 frames bring it
    // to about 1.17 s, past the event.
    tick(30);
    EXPECT_EQ(log.count("nl_round_change_done"), 0);
    tick(40);
    ASSERT_EQ(log.count("nl_round_change_done"), 1);
    EXPECT_EQ(std::any_cast<int>(log.last("nl_round_change_done")->value), 1);
    EXPECT_FALSE(NewLevelModel::_Instance().isPause);
    EXPECT_EQ(cam->roundIdx, 1);
    // The watchdog that guarded the move stays quiet.
    tick(120);
    EXPECT_EQ(log.count("nl_round_change_done"), 1);
}

// The clip runs x from 0 to 24 over a second, yet two frames are enough here: without an end event
// the camera is put at the last key instead of playing the move.
TEST_F(CameraEmotionTest, AMoveWithoutItsEventEndsAtItsPoseAndStillReports) {
    cam->ChangeToRound(2);
    tick(2);
    ASSERT_EQ(log.count("nl_round_change_done"), 1);
    EXPECT_EQ(std::any_cast<int>(log.last("nl_round_change_done")->value), 2);
    EXPECT_NEAR(camPos().x, 24.0f, 1e-3f);
    EXPECT_FALSE(NewLevelModel::_Instance().isPause);
}

// The rig has no pos3 clip, so the pose comes from the child of CameraPoints with that name, at x
// 48.
TEST_F(CameraEmotionTest, AMissingMoveTakesTheRoundsMarkedPose) {
    cam->ChangeToRound(3);
    tick(2);
    ASSERT_EQ(log.count("nl_round_change_done"), 1);
    EXPECT_EQ(std::any_cast<int>(log.last("nl_round_change_done")->value), 3);
    EXPECT_NEAR(camPos().x, 48.0f, 1e-3f);
    // Not even a marker: the camera stays, and the round starts all the same.
    cam->ChangeToRound(4);
    tick(2);
    // The count is cumulative: one report from round 3 and one from round 4.
    EXPECT_EQ(log.count("nl_round_change_done"), 2);
}

TEST_F(CameraEmotionTest, AStalledMoveIsReportedByTheWatchdogAfterItsLengthAndMargin) {
    cam->ChangeToRound(1);
    // Something stops the animator half-way (a paused game, a broken clip): the event never comes.
    tick(20);
    rig->Find("Cam")->GetComponent<engine::Animator>()->setEnabled(false);
    // With the 20 frames already run, this stops 5 frames before clip length plus margin, so the
    // report must still be absent; the 10 frames after it cross the limit by 5.
    tick(int((1.0f + CameraEmotion::kMoveWatchdogMargin) * 60.0f) - 25);
    EXPECT_EQ(log.count("nl_round_change_done"), 0);
    tick(10);
    EXPECT_EQ(log.count("nl_round_change_done"), 1);
    // The clip takes y from 0 to 2, and the animator was stopped about a third of the way, so
    // reaching 2 shows the watchdog moved the camera itself.
    EXPECT_NEAR(camPos().y, 2.0f, 1e-3f) << "placed at the end pose";
    EXPECT_FALSE(NewLevelModel::_Instance().isPause);
}

TEST_F(CameraEmotionTest, FieldOfViewFollowsTheScreenShape) {
    // The boss flag changes the state name for round 5 but not for round 2.
    EXPECT_EQ(CameraEmotion::moveStateFor(5, true), "posboss");
    EXPECT_EQ(CameraEmotion::moveStateFor(5, false), "pos5");
    EXPECT_EQ(CameraEmotion::moveStateFor(2, true), "pos2");
    // 720 x 1280: the authored 60 degrees stay (factor 0.5633803 / 0.5625).
    EXPECT_NEAR(cam->mFOV, 60.0f * 0.5633803f / 0.5625f, 1e-3f);
}

// Holds two decals that differ in name and life: the spark gets one second, while the hole keeps
// the component's default, which the tests place above 2 and within 5.1 seconds.
class DecalDestroyerTest : public ::testing::Test {
protected:
    void SetUp() override {
        hole = GameObject::Create("BulletHole");
        hole->AddComponent<DecalDestroyer>();
        spark = GameObject::Create("Gun_SparkExplosion(3)");
        spark->AddComponent<DecalDestroyer>()->lifeTime = 1.0f;
    }
    void tick(float seconds) {
        // Adding a half rounds to the nearest frame, so a product that lands just under a whole
        // number does not lose a frame.
        for (int i = 0, n = int(seconds * 60 + 0.5f); i < n; ++i) engine.tick(1.0f / 60.0f);
    }
    engine::Engine engine;
    GameObject* hole = nullptr;
    GameObject* spark = nullptr;
    MessageLog log{{"pool_recycle_hole", "pool_recycle_glow"}};
};

TEST_F(DecalDestroyerTest, EachPlacementReturnsOnceByItsName) {
    hole->GetComponent<DecalDestroyer>()->StartWork();
    spark->GetComponent<DecalDestroyer>()->StartWork();
    tick(1.1f);
    // At 1.1 s the spark's second is over and the hole's longer life is not, so a single name is
    // logged.
    EXPECT_EQ(log.names(), std::vector<std::string>{"pool_recycle_glow"});
    EXPECT_EQ(std::any_cast<GameObject*>(log.last("pool_recycle_glow")->value), spark);
    tick(4.0f);
    EXPECT_EQ(log.names(), (std::vector<std::string>{"pool_recycle_glow", "pool_recycle_hole"}));
    tick(6.0f);
    EXPECT_EQ(log.entries.size(), 2u) << "once per placement";
}

TEST_F(DecalDestroyerTest, ABreakReturnsTheHoleAtOnceAndItsTimerStaysQuiet) {
    auto* d = hole->GetComponent<DecalDestroyer>();
    d->StartWork();
    tick(2.0f);
    d->forceRecycle();
    EXPECT_EQ(log.count("pool_recycle_hole"), 1);
    // A second forced return must send nothing, and the 4 seconds that follow carry the clock past
    // the point where the first placement's timer would have fired.
    d->forceRecycle();
    tick(4.0f);
    EXPECT_EQ(log.count("pool_recycle_hole"), 1);
    // Placed again, it works again.
    d->StartWork();
    tick(5.1f);
    // One return from the forced break and one from the new placement's own timer.
    EXPECT_EQ(log.count("pool_recycle_hole"), 2);
}

}  // namespace
