// A target tells the round when it comes into the camera's view and when it leaves it,
// looking only every sixth frame.
#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/scene3d/Camera.h"
#include "level/Health.h"
#include "level/NewTargetCpt.h"
#include "level/NewTargetHelper.h"

using namespace leveltest;
using engine::GameObject;
namespace msg = NewLevelMessages;

namespace {

// Sets up one camera ten units back on the z axis, at the height the targets use, and lets a test
// put a single target into the world. Time moves through eng.tick alone, so a test knows exactly
// which frame it is on.
class TargetInViewTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        startLevel(4);
        GameObject* camObj = GameObject::Create("cam");
        camObj->transform().setPosition({0, 1, -10});
        cam = camObj->AddComponent<engine::Camera>();
    }
    // Moves the new target and hands it the camera before any frame is ticked, so its first look
    // already uses both. The returned component belongs to its game object, which each test
    // destroys at its end.
    NewTargetCpt* place(const glm::vec3& at) {
        auto prefab = NewTargetHelper::_Instance().getTargetByIdx(3);
        GameObject* obj = prefab->Instantiate(nullptr);
        obj->transform().setPosition(at);
        auto* t = obj->GetComponent<NewTargetCpt>();
        t->mCamera = cam;
        return t;
    }
    engine::Engine eng;
    engine::Camera* cam = nullptr;
};

TEST_F(TargetInViewTest, EnteringAndLeavingTheViewAreReportedOnEverySixthFrame) {
    MessageLog log({msg::nl_onTargetInScreen, msg::nl_onCheckHaveTargetScreen});
    // Seen from the camera this is 40 across and 10 ahead, about 76 degrees away from the line to
    // the origin.
    NewTargetCpt* t = place({40, 1, 0});  // far off to the side
    for (int i = 0; i < 5; ++i) eng.tick(1.0f / 60);
    EXPECT_TRUE(log.entries.empty()) << "no look before the sixth frame";
    eng.tick(1.0f / 60);
    EXPECT_EQ(log.count(msg::nl_onCheckHaveTargetScreen), 1) << "found outside at its first look";
    EXPECT_FALSE(t->inScreen);
    // Twelve frames hold two more looks, so a report repeated at each look would raise the count.
    for (int i = 0; i < 12; ++i) eng.tick(1.0f / 60);
    EXPECT_EQ(log.count(msg::nl_onCheckHaveTargetScreen), 1) << "still outside: nothing new";

    // Eighteen frames have passed, a multiple of six, so the next look again falls on the sixth
    // tick from here.
    t->transform().setPosition({0, 1, 0});
    for (int i = 0; i < 5; ++i) eng.tick(1.0f / 60);
    eng.tick(1.0f / 60);
    EXPECT_TRUE(t->inScreen);
    ASSERT_EQ(log.count(msg::nl_onTargetInScreen), 1);
    // The message carries a pointer to the target's own transform; any_cast throws if the payload
    // has another type.
    EXPECT_EQ(std::any_cast<engine::Transform*>(log.last(msg::nl_onTargetInScreen)->value), &t->transform());
    for (int i = 0; i < 12; ++i) eng.tick(1.0f / 60);
    EXPECT_EQ(log.count(msg::nl_onTargetInScreen), 1) << "once on entering";

    // Behind the camera its viewport point may fall inside the frame: it is still out of view.
    t->transform().setPosition({0, 1, -20});
    // The count stands at 36 frames here, so these six end on a look.
    for (int i = 0; i < 6; ++i) eng.tick(1.0f / 60);
    EXPECT_FALSE(t->inScreen);
    EXPECT_EQ(log.count(msg::nl_onCheckHaveTargetScreen), 2);
    GameObject::Destroy(&t->gameObject());
}

TEST_F(TargetInViewTest, ATargetThatStartsInViewSaysSoOnce) {
    MessageLog log({msg::nl_onTargetInScreen, msg::nl_onCheckHaveTargetScreen});
    NewTargetCpt* t = place({0.5f, 1, 2});
    // Thirty frames are five looks, of which the first reports and the other four stay silent.
    for (int i = 0; i < 30; ++i) eng.tick(1.0f / 60);
    EXPECT_TRUE(t->inScreen);
    EXPECT_EQ(log.count(msg::nl_onTargetInScreen), 1);
    EXPECT_EQ(log.count(msg::nl_onCheckHaveTargetScreen), 0);
    GameObject::Destroy(&t->gameObject());
}

}  // namespace
