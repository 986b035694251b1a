#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include "LifecycleRecorder.h"
#include "engine/core/Engine.h"

using namespace engine;
using coretest::LifecycleRecorder;

namespace {

constexpr float kStep = 1.0f / 60.0f;

TEST(GameObjectLifecycle, AwakeAndEnableRunAtCreationStartBeforeFirstUpdate) {
    Engine engine;
    std::vector<std::string> log;
    GameObject* a = GameObject::Create("a");
    a->AddComponent<LifecycleRecorder>(&log);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    engine.tick(kStep);
    engine.tick(kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
    log.clear();
    GameObject::Destroy(a);
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable"}));
    EXPECT_EQ(engine.scenes().mainScene().rootCount(), 0);
    engine.tick(kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

}  // namespace
