/*
 * Runs the ready-made tweens for transforms and rectangles through a real engine, so that ticks,
 * game time and object destruction all take part. A test creates objects, starts tweens on them,
 * steps with frames() and reads the object's state back. Tweens keep running without their
 * handles, so most results are thrown away. The last test manages an engine of its own, to look at
 * the manager after the engine has ended.
 */
#include "engine/tween/TweenShortcuts.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

constexpr float kStep = 1.0f / 60.0f;

class TweenShortcutsTest : public testing::Test {
protected:
    // Steps the whole engine instead of the manager, so tweens advance with game time and objects
    // marked for destruction are removed on the way.
    void frames(int n) {
        for (int k = 0; k < n; ++k) engine.tick(kStep);
    }
    Engine engine;
};

TEST_F(TweenShortcutsTest, MovesRunInTheFrameDriver) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().setLocalPosition(100, 0, 0);
    GameObject* go = GameObject::Create("child", parent);
    DOLocalMove(go->transform(), {10, 20, 0}, 0.5f).SetEase(Ease::Linear);
    DOMoveY(parent->transform(), 50, 0.5f).SetEase(Ease::Linear);
    frames(15);
    EXPECT_NEAR(go->transform().localPosition().x, 5.0f, 1e-3f);
    EXPECT_NEAR(parent->transform().position().y, 25.0f, 1e-3f);
    frames(15);
    EXPECT_NEAR(go->transform().localPosition().y, 20.0f, 1e-4f);
    // Both tweens add up in world space: 100 + 10 in x and 50 + 20 in y.
    EXPECT_NEAR(go->transform().position().x, 110.0f, 1e-3f);
    EXPECT_NEAR(go->transform().position().y, 70.0f, 1e-3f);
}

TEST_F(TweenShortcutsTest, WorldMoveOfAChildAndSeparateAxes) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().setLocalPosition(100, 100, 0);
    GameObject* go = GameObject::Create("child", parent);
    // Two tweens with different curves share one position. Each must write its own axis alone, or
    // the later one would undo the other's progress.
    DOMoveX(go->transform(), 0, 0.5f).SetEase(Ease::OutSine);
    DOMoveY(go->transform(), 300, 0.5f).SetEase(Ease::InSine);
    frames(30);
    EXPECT_NEAR(go->transform().position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(go->transform().position().y, 300.0f, 1e-3f);
    // The target is a world position, so under a parent at x = 100 the local value has to become 0
    // - 100.
    EXPECT_NEAR(go->transform().localPosition().x, -100.0f, 1e-3f);
}

TEST_F(TweenShortcutsTest, GameTimeScaleZeroStopsTweens) {
    GameObject* go = GameObject::Create("a");
    DOScale(go->transform(), 2.0f, 0.5f).SetEase(Ease::Linear);
    frames(15);
    // A time scale of 0 freezes the tween at 1.5 for 60 frames that would otherwise have finished
    // it. With the scale back at 1, the remaining 15 frames complete it.
    Time::setTimeScale(0);
    frames(60);
    EXPECT_NEAR(go->transform().localScale().x, 1.5f, 1e-3f);
    Time::setTimeScale(1);
    frames(15);
    EXPECT_FLOAT_EQ(go->transform().localScale().z, 2.0f);
}

TEST_F(TweenShortcutsTest, RotationBeyond360AndShortestWay) {
    struct Case {
        const char* name;
        float from, to;
        RotateMode mode;
        float atHalf, atEnd;
    };
    // FastBeyond360 goes straight through the numbers: 350 to 10 is -340 degrees and passes 180.
    // Fast takes the nearest equal angle instead: 10 becomes 370, and -740 becomes -20, since -740
    // + 2 * 360 = -20. Angles are read back unwrapped, so 370 must not turn into 10.
    const Case cases[] = {
        {"two turns back", 0, -719, RotateMode::FastBeyond360, -359.5f, -719},
        {"long way round", 350, 10, RotateMode::FastBeyond360, 180, 10},
        {"short way", 350, 10, RotateMode::Fast, 360, 370},
        {"short way back", 10, -740, RotateMode::Fast, -5, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create("gear");
        go->transform().setLocalEulerAngles(0, 0, c.from);
        DOLocalRotate(go->transform(), {0, 0, c.to}, 1.0f, c.mode).SetEase(Ease::Linear);
        frames(30);
        EXPECT_NEAR(go->transform().localEulerAngles().z, c.atHalf, 1e-2f);
        frames(30);
        EXPECT_NEAR(go->transform().localEulerAngles().z, c.atEnd, 1e-2f);
        // Each case gets a fresh object, so no angle carries over to the next.
        GameObject::Destroy(go);
    }
}

TEST_F(TweenShortcutsTest, WorldRotationOfAChildStartsFromTheNearAngle) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* go = GameObject::Create("child", parent);
    go->transform().setLocalEulerAngles(0, 0, -20);
    DORotate(go->transform(), {0, 0, 0}, 1.0f).SetEase(Ease::Linear);
    frames(30);
    // Halfway from -20 to 0 is -10, and glm::angle gives the size of the turn in radians without
    // its sign. Starting from 340 and turning down to 0 would give 170 instead.
    EXPECT_NEAR(glm::degrees(glm::angle(go->transform().rotation())), 10.0f, 0.01f);
}

TEST_F(TweenShortcutsTest, IncrementalSpinKeepsTurning) {
    GameObject* go = GameObject::Create("wheel");
    DOLocalRotate(go->transform(), {0, 0, -360}, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    // 105 frames are 1.75 s, or 3.5 loops of 0.5 s. Incremental loops continue from the last end,
    // so the angle grows to -1260 instead of starting over.
    frames(30 * 3 + 15);
    EXPECT_NEAR(go->transform().localEulerAngles().z, -360.0f * 3.5f, 0.05f);
}

TEST_F(TweenShortcutsTest, RectShortcuts) {
    GameObject* canvas = GameObject::CreateUI("canvas");
    GameObject* panel = GameObject::CreateUI("panel", canvas);
    RectTransform& rt = *panel->rectTransform();
    rt.setAnchoredPosition(0, 36.1f);
    rt.setSizeDelta(100, 100);
    DOAnchorPosY(rt, 94, 0.5f).SetEase(Ease::Linear);
    DOSizeDelta(rt, {300, 50}, 0.5f).SetEase(Ease::Linear);
    // Runs beside the tween on y and ends at frame 15, half as long as the others. The later
    // DOAnchorPos then moves both axes from wherever these two left them.
    DOAnchorPosX(rt, -40, 0.25f).SetEase(Ease::Linear);
    frames(15);
    EXPECT_NEAR(rt.anchoredPosition().x, -40.0f, 1e-3f);
    EXPECT_NEAR(rt.sizeDelta().x, 200.0f, 1e-3f);
    frames(15);
    EXPECT_NEAR(rt.anchoredPosition().y, 94.0f, 1e-3f);
    EXPECT_NEAR(rt.sizeDelta().y, 50.0f, 1e-3f);
    DOAnchorPos(rt, {0, 0}, 0.5f).SetEase(Ease::Linear);
    frames(30);
    EXPECT_NEAR(rt.anchoredPosition().y, 0.0f, 1e-3f);
}

TEST_F(TweenShortcutsTest, DestroyedObjectIsNeverTouchedAgain) {
    GameObject* go = GameObject::Create("toast");
    bool done = false;
    // Would complete at frame 60, well within the 120 stepped, if it outlived its object.
    Tween t = DOLocalMoveX(go->transform(), 100, 1.0f).OnComplete([&] { done = true; });
    Sequence s = Sequence::Create();
    // The second scale tween is due after its object is gone and must be passed over. The joined
    // tween belongs to another object, so the sequence still has something to play.
    s.Append(DOScale(go->transform(), 2.0f, 0.2f)).AppendCallback([go] { GameObject::Destroy(go); })
        .Append(DOScale(go->transform(), 0.0f, 0.5f))
        .Join(DOAnchorPosY(*GameObject::CreateUI("other")->rectTransform(), 10, 0.5f));
    frames(120);  // the object is deleted at the end of frame 12; ASan watches the rest
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(done);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenShortcutsTest, KillByTransform) {
    GameObject* go = GameObject::Create("a");
    DOLocalMoveX(go->transform(), 100, 1.0f).SetEase(Ease::Linear);
    DOScaleX(go->transform(), 3, 1.0f);
    frames(30);
    // The shortcuts register the transform as target, so its address finds both tweens. The killed
    // move stays at 50, halfway, and does not jump to its end.
    EXPECT_EQ(DOKill(&go->transform()), 2);
    frames(30);
    EXPECT_NEAR(go->transform().localPosition().x, 50.0f, 1e-2f);
    EXPECT_FALSE(TweenManager::Current().IsTweening(&go->transform()));
}

TEST_F(TweenShortcutsTest, PunchScaleReturnsToTheScale) {
    GameObject* go = GameObject::Create("gem");
    go->transform().setLocalScale(1.0f);
    float peak = 0;
    // The punch is added to the current scale, so the peak is 1 + 1.5 = 2.5. It is sampled at each
    // update because the final value shows nothing of it.
    DOPunchScale(go->transform(), {1.5f, 1.5f, 0}, 1.0f, 2, 0.3f).OnUpdate([&] {
        peak = std::max(peak, go->transform().localScale().x);
    });
    frames(60);
    EXPECT_NEAR(peak, 2.5f, 0.01f);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(go->transform().localScale().z, 1.0f);
}

TEST_F(TweenShortcutsTest, GenericToWithTargetAndOwner) {
    GameObject* go = GameObject::Create("label");
    struct Widget {
        float alpha = 1;
    } w;
    // The address of w is the key for lookups, while the lifetime of go decides how long the tween
    // may run. Destroying go therefore stops the writes although w itself is still alive.
    Tween t = To<float>(&w, go->lifetime(), [&w] { return w.alpha; }, [&w](float a) { w.alpha = a; }, 0.0f, 0.5f)
                  .SetEase(Ease::Linear);
    frames(15);
    EXPECT_NEAR(w.alpha, 0.5f, 1e-3f);
    EXPECT_TRUE(TweenManager::Current().IsTweening(&w));
    GameObject::Destroy(go);
    frames(30);
    EXPECT_NEAR(w.alpha, 0.5f, 1e-3f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenShortcutsTest, EngineEndKillsTweens) {
    GameObject* go = GameObject::Create("a");
    DOLocalMoveX(go->transform(), 100, 1.0f);
    frames(2);
    // The tween is left running, so the fixture tears down its engine with one still active.
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 1);
}

// Uses a plain TEST, since the engine has to end inside the test body. No tick ever runs, so the
// tween is still waiting to start when the engine goes.
TEST(TweenShortcutsEngine, NoTweenSurvivesTheEngine) {
    {
        Engine engine;
        DOLocalMoveX(GameObject::Create("a")->transform(), 100, 1.0f);
    }
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 0);
}

}  // namespace
}  // namespace engine
