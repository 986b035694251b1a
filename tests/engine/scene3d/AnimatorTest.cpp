/*
 * Runs an Animator inside a real Engine at fixed steps of a sixtieth of a second and checks on
 * which frame its events, completion and poses appear. The fixture builds a small object tree, and
 * EventLog on the root records each named call with the current frame number. tick() advances that
 * number together with the engine, so expected times can be written as frame counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/MeshRenderer.h"

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Records which frame each named method was called on.
class EventLog : public Component {
    ZORV_COMPONENT(EventLog)
public:
    // Both pointers refer to the fixture's members and are set just after the component is added.
    // The registered methods read them only when called, so they need not be set when Awake runs.
    std::vector<std::pair<std::string, int>>* calls = nullptr;
    int* frame = nullptr;
    void Awake() override {
        for (const char* name : {"onHalf", "onEnd", "onStart"})
            registerMethod(name, [this, n = std::string(name)] { calls->push_back({n, *frame}); });
    }
};

std::shared_ptr<AnimationClip> clipFrom(const char* text) {
    std::string error;
    auto clip = AnimationClip::fromJson(nlohmann::json::parse(text), error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = GameObject::Create("cam");
        // The arm sits two levels down, which is what the clip's path "rig/arm" describes as seen
        // from the root.
        arm = GameObject::Create("arm", GameObject::Create("rig", root));
        auto* log = root->AddComponent<EventLog>();
        log->calls = &calls;
        log->frame = &frame;
        animator = root->AddComponent<Animator>();
        animator->addClip(clipFrom(R"({"name": "pos1", "length": 1.0,
            "tracks": [{"path": "", "property": "position", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 0, 10]}]},
                       {"path": "rig/arm", "property": "rotation", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 0, 720]}]}],
            "events": [{"t": 0, "function": "onStart"}, {"t": 0.5, "function": "onHalf"}, {"t": 1.0, "function": "onEnd"}]})"));
        animator->onComplete = [this](const std::string& s) { completed.push_back({s, frame}); };
    }
    void tick(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The count goes up before the engine runs, so a call made during the first tick is
            // logged as frame 1. One made directly inside Play, before any tick, would be logged
            // as 0.
            ++frame;
            engine.tick(kStep);
        }
    }
    Engine engine;
    GameObject* root = nullptr;
    GameObject* arm = nullptr;
    Animator* animator = nullptr;
    std::vector<std::pair<std::string, int>> calls;
    std::vector<std::pair<std::string, int>> completed;
    int frame = 0;
};

TEST_F(AnimatorTest, EventsFireOnceAtTheirFrameAndOnEveryRestart) {
    ASSERT_TRUE(animator->Play("pos1"));
    tick(90);
    // Frame n has seen n steps: 0.5 s is reached on frame 30, the end on frame 60.
    using Calls = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(calls, (Calls{{"onStart", 1}, {"onHalf", 30}, {"onEnd", 60}}));
    EXPECT_EQ(completed, (Calls{{"pos1", 60}}));
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_NEAR(root->transform().localPosition().z, 10, 1e-4f);
    EXPECT_NEAR(arm->transform().localEulerAngles().z, 720, 1e-3f) << "angles pass 360 on the child path";

    // Restarted before its half-way event: the event comes once, at its frame of the new run.
    calls.clear();
    completed.clear();
    animator->Play("pos1");
    tick(20);
    animator->Play("pos1");
    // The frame is 110 here. The interrupted run began on frame 91, which is restartFrame - 19,
    // and stopped after 20 steps, short of the 30 its half-way event needs. The new run fires on
    // frames 111, 140 and 170.
    int restartFrame = frame;
    tick(70);
    EXPECT_EQ(calls, (Calls{{"onStart", restartFrame - 19}, {"onStart", restartFrame + 1},
                            {"onHalf", restartFrame + 30}, {"onEnd", restartFrame + 60}}));
    EXPECT_EQ(completed, (Calls{{"pos1", restartFrame + 60}}));
}

TEST_F(AnimatorTest, AnEventMayRestartOrSwitchTheClipFromInsideItself) {
    animator->addClip(clipFrom(R"({"name": "pos2", "length": 0.5,
        "tracks": [{"property": "position", "keys": [{"t": 0, "v": [5, 0, 0]}, {"t": 0.5, "v": [6, 0, 0]}]}]})"));
    int halves = 0;
    animator->onEvent = [&](const AnimEvent& e) {
        // Only the first onHalf switches clips, while the counter keeps going, so a repeated event
        // would show up as a second half. The switch happens on frame 30, leaving 30 steps for
        // pos2's half second.
        if (e.function == "onHalf" && ++halves == 1) animator->Play("pos2");
    };
    animator->Play("pos1");
    tick(60);
    EXPECT_EQ(animator->currentState(), "pos2");
    EXPECT_EQ(halves, 1);
    EXPECT_FALSE(animator->IsPlaying()) << "pos2 ran its 0.5 s";
    EXPECT_NEAR(root->transform().localPosition().x, 6, 1e-4f);
    for (const auto& c : calls) EXPECT_NE(c.first, "onEnd") << "pos1's later events belong to a run that was replaced";
}

TEST_F(AnimatorTest, FinishedClipHoldsItsPoseUntilDisabledAndAgainWhenReEnabled) {
    animator->Play("pos1");
    tick(70);
    root->transform().setLocalPosition({1, 1, 1});  // someone else moves it
    tick(1);
    EXPECT_NEAR(root->transform().localPosition().z, 10, 1e-4f) << "the enabled animator holds the pose";
    animator->setEnabled(false);
    root->transform().setLocalPosition({1, 1, 1});
    tick(5);
    EXPECT_NEAR(root->transform().localPosition().z, 1, 1e-4f) << "a disabled animator writes nothing";
    animator->setEnabled(true);
    // No tick runs between enabling and this check, so setEnabled itself must put the pose back.
    EXPECT_NEAR(root->transform().localPosition().z, 10, 1e-4f) << "re-enabling returns to the pose";
    // An unknown clip name is refused with false.
    EXPECT_FALSE(animator->Play("nope"));
}

TEST_F(AnimatorTest, LoopingClipFiresEachPassAndActiveAndAlphaTracksApply) {
    GameObject* thing = GameObject::Create("thing", root);
    auto* mesh = thing->AddComponent<MeshRenderer>();
    animator->addClip(clipFrom(R"({"name": "blink", "loop": true, "length": 0.5,
        "tracks": [{"path": "thing", "property": "active", "keys": [{"t": 0, "v": true}, {"t": 0.25, "v": false}]},
                   {"path": "thing", "property": "alpha", "keys": [{"t": 0, "v": 1}, {"t": 0.25, "v": 0}]}],
        "events": [{"t": 0.1, "function": "onHalf"}]})"));
    animator->Play("blink");
    // Alpha falls from 1 to 0 over 0.25 s, so after 0.1 s it is 1 - 0.1 / 0.25 = 0.6.
    tick(6);  // 0.1 s
    EXPECT_TRUE(thing->activeSelf());
    EXPECT_NEAR(mesh->color.a, 0.6f, 1e-3f);
    // Fifteen steps reach the key at 0.25, where the object is switched off. The animator sits on
    // the root, so it keeps running and can switch the object on again in the next pass.
    tick(9);  // 0.25 s
    EXPECT_FALSE(thing->activeSelf());
    // 6 + 9 + 105 is 120 steps, and each half-second pass takes 30 of them and fires its event
    // once.
    tick(105);  // 2 s in all: four passes
    int halves = 0;
    for (const auto& c : calls) halves += c.first == "onHalf";
    EXPECT_EQ(halves, 4);
    EXPECT_TRUE(animator->IsPlaying("blink"));
    EXPECT_TRUE(completed.empty()) << "a looping clip never completes";
}

}  // namespace
