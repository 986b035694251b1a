/*
 * Exercises countdowns, messages, the game manager and the object tree helpers on a bare engine
 * without any UI. Time passes only when a test ticks the engine in fixed steps of 1/60 s, so
 * callbacks can be pinned to exact frames. Much of what is tested is reached through static
 * functions or shared instances, so it is not tied to one test's Engine. For that reason the
 * countdown tests end with nothing running, and each message test uses a message name of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "frame/core/GameManager.h"
#include "frame/messages/MessageCenter.h"
#include "frame/messages/Model.h"
#include "frame/widgets/TimeCDHelper.h"
#include "frame/core/UGUITools.h"

using engine::Engine;
using engine::GameObject;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Adding 0.5 before the cast rounds to the nearest whole tick, so a product just under a whole
// number does not lose one: 3.5 s gives 210 ticks.
void runFor(Engine& e, float seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60.0f + 0.5f); i < n; ++i) e.tick(kStep);
}

TEST(TimeCDHelperTest, TicksDownEveryIntervalThenCallsDone) {
    Engine e;
    GameObject::Create("cd")->AddComponent<TimeCDHelper>();
    std::vector<std::pair<int, long>> ticks;  // count, frame
    long doneFrame = -1;
    long frame = 0;
    // Counts ticks from 1, so a callback that records 0 ran before the first tick.
    e.addSystem(Engine::Phase::PreUpdate, [&](float) { ++frame; });
    TimeCDHelper::startTick(1, 3, [&](int n) { ticks.push_back({n, frame}); }, [&] { doneFrame = frame; });
    runFor(e, 3.5f);
    // startTick calls the handler at once with the count already lowered, so 3 yields 2, 1, 0 and
    // never 3. Done comes one full interval after the 0, at frame 180.
    EXPECT_EQ(ticks, (std::vector<std::pair<int, long>>{{2, 0}, {1, 60}, {0, 120}}));
    EXPECT_EQ(doneFrame, 180);
    EXPECT_FALSE(TimeCDHelper::isTicking());
    // The stored handler must be gone as well, since it refers to locals of this test.
    EXPECT_FALSE(TimeCDHelper::mTimeTickAction);
}

TEST(TimeCDHelperTest, RestartReplacesTheRunningCountdownAndStopClearsIt) {
    Engine e;
    std::vector<std::string> log;
    // There is no helper object in this test; the countdown runs without one.
    TimeCDHelper::startTick(1, 5, [&](int n) { log.push_back("a" + std::to_string(n)); }, [&] { log.push_back("a-done"); });
    runFor(e, 1.5f);
    TimeCDHelper::startTick(2, 2, [&](int n) { log.push_back("b" + std::to_string(n)); }, [&] { log.push_back("b-done"); });
    runFor(e, 2.5f);
    TimeCDHelper::stopTick();
    runFor(e, 5.0f);
    // "a" ticks at 0 s and 1 s before it is replaced, and its done handler is never called. "b"
    // ticks at once and 2 s later; it is stopped at 2.5 s, before its done would come at 4 s.
    EXPECT_EQ(log, (std::vector<std::string>{"a4", "a3", "b1", "b0"}));
    EXPECT_EQ(TimeCDHelper::countLeft(), 0);
}

TEST(TimeCDHelperTest, CountdownEndsWithItsHelperObject) {
    Engine e;
    auto* obj = GameObject::Create("cd");
    obj->AddComponent<TimeCDHelper>();
    e.tick(kStep);  // its first frame makes it the instance
    int ticks = 0;
    TimeCDHelper::startTick(1, 5, [&](int) { ++ticks; }, {});
    GameObject::Destroy(obj);
    runFor(e, 3.0f);
    // The one tick is the immediate call inside startTick; the destroyed helper takes the other
    // four with it.
    EXPECT_EQ(ticks, 1);
    TimeCDHelper::stopTick();
}

// Adds nothing to Model, so the tests see the base's own behaviour. The unnamed namespace keeps it
// apart from types called Probe in other test sources.
struct Probe : Model {
    ZORV_COMPONENT(Probe)
};

TEST(ModelTest, SendAlwaysCarriesAPayloadEvenWithNullKeyAndValue) {
    Engine e;
    auto* probe = GameObject::Create("m")->AddComponent<Probe>();
    std::vector<bool> gotPayload;
    int owner = 0;
    MessageCenter::_Instance().AddListener(
        "model_test_msg", MsgHandler::slot(&owner, "s", [&](const KeyAndValue* kv) {
            // Adds one entry per delivery, so the comparison below checks both the payload and
            // that the message came exactly once.
            gotPayload.push_back(kv != nullptr && !kv->key && !kv->hasValue());
        }));
    probe->SendMsg("model_test_msg");
    EXPECT_EQ(gotPayload, std::vector<bool>{true});
}

TEST(ModelTest, HandlersOfADestroyedComponentAreNotCalled) {
    Engine e;
    auto* obj = GameObject::Create("m");
    auto* probe = obj->AddComponent<Probe>();
    int calls = 0;
    // The slot names the component as its owner, which ties the handler to that component's life.
    MessageCenter::_Instance().AddListener("model_dead_msg",
                                           MsgHandler::slot(probe, "s", [&](const KeyAndValue*) { ++calls; }));
    MessageCenter::_Instance().SendMsg("model_dead_msg");
    GameObject::Destroy(obj);
    // A whole tick passes before the second send, so what is tested is the state after the
    // destruction, not the moment of it.
    e.tick(kStep);
    MessageCenter::_Instance().SendMsg("model_dead_msg");
    EXPECT_EQ(calls, 1);
    // The entry is dropped, not merely skipped. As the count is read after the send, it does not
    // show which of the two steps dropped it.
    EXPECT_EQ(MessageCenter::_Instance().listenerCount("model_dead_msg"), 0);
}

TEST(GameManagerTest, FirstOneIsTheInstance) {
    Engine e;
    auto* a = GameObject::Create("a")->AddComponent<GameManager>();
    GameObject::Create("b")->AddComponent<GameManager>();
    // No tick has run, so the instance is settled as the component is added, and the second one
    // does not take over.
    EXPECT_EQ(GameManager::_Instance(), a);
    EXPECT_EQ(a->level, 1);
    EXPECT_EQ(a->gameState, GameState::None);
}

TEST(UGUIToolsTest, FindChildPrefersDirectChildThenDepthFirst) {
    Engine e;
    auto* root = GameObject::Create("root");
    auto* a = GameObject::Create("a", root);
    auto* deep = GameObject::Create("x", GameObject::Create("a1", a));
    GameObject::Create("x", GameObject::Create("b", root));
    auto& tools = UGUITools::_Instance();
    // The "x" under b is nearer to the root, so a breadth-first search would return that one;
    // going depth first enters a's branch before b's.
    EXPECT_EQ(tools.FindChild(root, "x"), deep);
    auto* direct = GameObject::Create("x", root);
    // Made last and still found first, because direct children are looked at before any branch is
    // entered.
    EXPECT_EQ(tools.FindChild(root, "x"), direct);
    EXPECT_EQ(tools.FindChild(root, "a/a1/x"), deep);
    EXPECT_EQ(tools.FindChild(root, "none"), nullptr);
    EXPECT_EQ(tools.FindChild(nullptr, "x"), nullptr);

    // Values away from the defaults, so the reset done by SetParent can be seen.
    deep->transform().setLocalPosition(5, 6, 7);
    deep->transform().setLocalScale(3.0f);
    tools.SetParent(root, deep);
    EXPECT_EQ(deep->parent(), root);
    EXPECT_EQ(deep->transform().localPosition(), glm::vec3(0));
    EXPECT_EQ(deep->transform().localScale(), glm::vec3(1));
    tools.SetParent(nullptr, deep);
    // A null parent leaves the child where it was; it is not moved to the top level.
    EXPECT_EQ(deep->parent(), root);
    UGUITools::removeAllChildren(root);
    // The children are gone from the count at once, with no tick in between.
    EXPECT_EQ(root->childCount(), 0);
}

}  // namespace
