/*
 * Steps a tween manager by hand and checks the values, callback counts and handle states it leaves
 * behind. Creating a tween only registers it; values move when the manager is updated, so tests
 * build a tween, advance a known number of frames and compare with a number worked out from the
 * curve. Later tests change the set of tweens from inside callbacks and setters, while an update
 * is still walking it. The lambdas and pointers given to the manager refer to test locals, so
 * those must live as long as anything may still update the tween.
 */
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Lifetime.h"

namespace engine {
namespace {

// Durations in the tests are chosen as whole numbers of these steps: 0.5 s is 30 frames, 0.25 s is
// 15 and 0.1 s is 6.
constexpr float kStep = 1.0f / 60.0f;

class TweenTest : public testing::Test {
protected:
    void frames(int n) {
        for (int k = 0; k < n; ++k) m.update(kStep);
    }
    // A float property behind a getter and setter that counts its writes.
    struct Prop {
        float value = 0;
        // Counting calls tells a property that was left alone from one that was written with the
        // value it already had.
        int writes = 0;
        int reads = 0;
    };
    // Both lambdas hold p by reference, so the Prop must stay in place while the tween can still
    // be updated.
    Tween tweenProp(Prop& p, float end, float duration) {
        return m.To<float>([&p] { ++p.reads; return p.value; },
                           [&p](float v) { ++p.writes; p.value = v; }, end, duration);
    }
    // googletest builds a new fixture for each test, so no tween carries over from one test to the
    // next.
    TweenManager m;
};

TEST_F(TweenTest, FloatMovesOnExactFrames) {
    float x = 0;
    int completed = 0;
    Tween t = m.To(&x, 10.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    frames(15);
    EXPECT_NEAR(x, 5.0f, 1e-4f);
    EXPECT_TRUE(t.IsPlaying());
    // Frame 29 is at 29/30 of the way, about 9.67. Thirty additions of a rounded 1/60 need not sum
    // to exactly 0.5, so this check and the next one pin completion to frame 30, neither early nor
    // late.
    frames(14);
    EXPECT_LT(x, 10.0f);
    EXPECT_EQ(completed, 0);
    frames(1);  // frame 30 is exactly 0.5 s
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    frames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(m.ActiveCount(), 0);
}

TEST_F(TweenTest, DefaultCurveIsOutQuad) {
    float x = 0;
    m.To(&x, 8.0f, 1.0f);
    frames(30);
    // Out-quad is 1 - (1 - t)^2, which at t = 0.5 gives 0.75, so x is 6 and not the linear 4.
    EXPECT_NEAR(x, 8.0f * 0.75f, 1e-4f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    Prop p;
    Tween t = tweenProp(p, 10.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f);
    // The delay is 15 frames long. One frame short of that, even the getter must not have run, or
    // the change to 4 below would come too late to be the start.
    frames(14);
    EXPECT_EQ(p.reads, 0);
    EXPECT_EQ(p.writes, 0);
    p.value = 4;  // moved by something else during the delay
    frames(1);    // the delay is over: the tween starts from 4
    EXPECT_EQ(p.reads, 1);
    EXPECT_FLOAT_EQ(p.value, 4.0f);
    frames(15);
    // Halfway through the 30 frames of movement: 4 + (10 - 4) / 2 = 7. A start read at creation
    // would give 5 instead.
    EXPECT_NEAR(p.value, 7.0f, 1e-4f);
    frames(15);
    EXPECT_FLOAT_EQ(p.value, 10.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, FromValues) {
    struct Case {
        const char* name;
        int kind;  // 0: From(), 1: From(relative), 2: From(value)
        float expectedStart;
    };
    // With x at 5 and 2 passed to To(), the starts are 2 itself, 5 + 2 = 7, and the given -3. In
    // each case the old value 5 becomes the end.
    const Case cases[] = {{"end value as start", 0, 2.0f}, {"relative", 1, 7.0f}, {"explicit", 2, -3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float x = 5;
        Tween t = m.To(&x, 2.0f, 0.5f).SetEase(Ease::Linear);
        if (c.kind == 0) t.From();
        if (c.kind == 1) t.From(true);
        if (c.kind == 2) t.From(-3.0f);
        EXPECT_FLOAT_EQ(x, c.expectedStart);  // applied at once, before any update
        frames(15);
        EXPECT_NEAR(x, (c.expectedStart + 5.0f) / 2, 1e-4f);
        // Running to completion also protects the next case: x is local to the loop body, and a
        // tween still alive would write through its address after it is gone.
        frames(15);
        EXPECT_FLOAT_EQ(x, 5.0f);  // ends where the value was
    }
}

// The end is start plus offset, (1+10, 2+0, 3-1) = (11, 2, 2). At half time x is 1 + 5 = 6 and z
// is 3 - 0.5 = 2.5.
TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    glm::vec3 pos(1, 2, 3);
    m.To<glm::vec3>([&] { return pos; }, [&](glm::vec3 v) { pos = v; }, glm::vec3(10, 0, -1), 1.0f)
        .SetRelative()
        .SetEase(Ease::Linear);
    frames(30);
    EXPECT_NEAR(pos.x, 6.0f, 1e-4f);
    EXPECT_NEAR(pos.z, 2.5f, 1e-4f);
    frames(30);
    EXPECT_NEAR(pos.x, 11.0f, 1e-4f);
    EXPECT_NEAR(pos.y, 2.0f, 1e-4f);
    EXPECT_NEAR(pos.z, 2.0f, 1e-4f);
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        const char* name;
        LoopType type;
        int loops;
        float atHalfOfSecondLoop;
        float atEnd;
    };
    // Halfway through loop two, restart is on its way up again at 5, yoyo is on its way down at 5,
    // and incremental has added a half to the first full loop: 10 + 5 = 15. An even yoyo count
    // ends at the start, an odd one at the end value.
    const Case cases[] = {
        {"restart", LoopType::Restart, 3, 5.0f, 10.0f},
        {"yoyo", LoopType::Yoyo, 2, 5.0f, 0.0f},
        {"yoyo odd", LoopType::Yoyo, 3, 5.0f, 10.0f},
        {"incremental", LoopType::Incremental, 3, 15.0f, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float x = 0;
        int steps = 0, done = 0;
        m.To(&x, 10.0f, 0.5f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++done; });
        frames(30);
        EXPECT_EQ(steps, 1);
        frames(15);
        EXPECT_NEAR(x, c.atHalfOfSecondLoop, 1e-3f);
        // With the 45 frames already run this makes 30 * loops in total, exactly the whole tween.
        // The step callback also fires for the last loop, so steps equals loops.
        frames(15 + 30 * (c.loops - 2));
        EXPECT_NEAR(x, c.atEnd, 1e-3f);
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(done, 1);
        frames(30);
        EXPECT_NEAR(x, c.atEnd, 1e-3f);
    }
}

TEST_F(TweenTest, YoyoPlaysTheCurveBackwards) {
    float x = 0;
    m.To(&x, 1.0f, 1.0f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    frames(60 + 15);  // a quarter into the way back: the value of t = 0.75
    // The way back runs the same curve in reverse, so the value is 0.75 squared, 0.5625. Easing
    // the return afresh from its own start would give 1 - 0.25 squared, 0.9375.
    EXPECT_NEAR(x, 0.5625f, 1e-3f);
}

TEST_F(TweenTest, InfiniteLoopsNeverComplete) {
    float angle = 0;
    int steps = 0;
    bool done = false;
    Tween t = m.To(&angle, 360.0f, 0.25f)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Incremental)
                  .OnStepComplete([&] { ++steps; })
                  .OnComplete([&] { done = true; });
    frames(600);
    EXPECT_TRUE(t.IsPlaying());
    // 600 frames are 10 s, or 40 loops of 0.25 s. Each incremental loop adds 360, so the angle
    // keeps growing to 14400 and is not wrapped.
    EXPECT_EQ(steps, 40);
    EXPECT_NEAR(angle, 40 * 360.0f, 0.5f);
    EXPECT_FALSE(done);
    // A total with endless loops has no finite length, and -1 reports that.
    EXPECT_EQ(t.Duration(true), -1.0f);
}

TEST_F(TweenTest, TimeScales) {
    float a = 0, b = 0, c = 0;
    m.To(&a, 1.0f, 1.0f).SetEase(Ease::Linear).SetTimeScale(2);
    Tween stopped = m.To(&b, 1.0f, 1.0f).SetEase(Ease::Linear).SetTimeScale(0);
    m.To(&c, 1.0f, 1.0f).SetEase(Ease::Linear);
    for (int k = 0; k < 100; ++k) m.update(0.0f);  // a game time scale of 0 gives dt 0
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(c, 0.0f);
    frames(15);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_NEAR(c, 0.25f, 1e-4f);
    EXPECT_EQ(b, 0.0f);
    // A scale of 0 holds the tween without ending it, so raising the scale lets it go on from
    // where it stood: 15 frames give 0.25.
    stopped.SetTimeScale(1);
    frames(15);
    EXPECT_NEAR(b, 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(a, 1.0f);
}

TEST_F(TweenTest, SmoothTimeStepsByTheSmoothedDelta) {
    float plain = 0, smooth = 0;
    // Ten units in ten seconds make each value equal to the seconds its tween has been advanced,
    // so the two clocks can be read directly.
    m.To(&plain, 10.0f, 10.0f).SetEase(Ease::Linear);
    Sequence s = m.NewSequence();
    // The flag is set on the sequence, not on the tween inside it, and the nested tween must still
    // follow the smoothed delta.
    s.Append(m.To(&smooth, 10.0f, 10.0f).SetEase(Ease::Linear)).SetSmoothTime();
    m.update(0.1f, 0.025f);
    EXPECT_NEAR(plain, 0.1f, 1e-5f);
    EXPECT_NEAR(smooth, 0.025f, 1e-5f);
    m.update(0.0f, 0.02f);  // a stopped game clock stops smoothed tweens too
    EXPECT_NEAR(smooth, 0.025f, 1e-5f);
    // With one argument the same delta serves both clocks, so smooth gains the full 0.1 on top of
    // 0.025.
    m.update(0.1f);
    EXPECT_NEAR(smooth, 0.125f, 1e-5f);
}

TEST_F(TweenTest, PausePlayRestart) {
    float x = 0;
    // Without auto-kill the finished tween keeps its slot, which is what lets Restart() work on
    // this handle after completion.
    Tween t = m.To(&x, 10.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false);
    frames(30);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    frames(30);
    EXPECT_NEAR(x, 5.0f, 1e-4f);
    t.Play();
    frames(30);
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_TRUE(t.IsActive());  // auto-kill is off
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    t.Restart();
    // Restart writes the start value at once; no frame has run since the call.
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_TRUE(t.IsPlaying());
    frames(6);
    EXPECT_NEAR(x, 1.0f, 1e-4f);
}

TEST_F(TweenTest, KillByReferenceLeavesTheValueAndFiresNothing) {
    float x = 0;
    bool done = false;
    Tween t = m.To(&x, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    frames(30);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    frames(60);
    EXPECT_NEAR(x, 5.0f, 1e-4f);
    EXPECT_FALSE(done);
    t.Kill();  // a stale handle is harmless
    t.Restart();
    EXPECT_NEAR(x, 5.0f, 1e-4f);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
    float x = 0;
    bool done = false;
    Tween t = m.To(&x, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    frames(10);
    // Unlike the plain Kill(), this writes the end value and fires the completion callback before
    // the tween goes, all without another update.
    t.Kill(true);
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_TRUE(done);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillByTargetTouchesOnlyThatTarget) {
    // The targets serve only as addresses that tag the tweens; their int values are not animated.
    int targetA = 0, targetB = 0;
    float a1 = 0, a2 = 0, b = 0;
    bool aDone = false;
    m.To(&a1, 1.0f, 1.0f).SetTarget(&targetA).OnComplete([&] { aDone = true; });
    m.To(&a2, 1.0f, 1.0f).SetTarget(&targetA).SetDelay(0.5f);
    m.To(&b, 1.0f, 1.0f).SetTarget(&targetB);
    frames(6);
    EXPECT_TRUE(m.IsTweening(&targetA));
    const float a1Before = a1;
    // Six frames are 0.1 s, so the second tween is still in its 0.5 s delay. It counts all the
    // same, hence 2.
    EXPECT_EQ(m.Kill(&targetA), 2);
    EXPECT_FALSE(m.IsTweening(&targetA));
    frames(120);
    EXPECT_EQ(a1, a1Before);
    EXPECT_EQ(a2, 0.0f);
    EXPECT_FALSE(aDone);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(m.Kill(&targetA), 0);
}

TEST_F(TweenTest, PauseAndPlayByTarget) {
    int target = 0;
    float x = 0;
    m.To(&x, 1.0f, 1.0f).SetTarget(&target).SetEase(Ease::Linear);
    frames(6);
    EXPECT_EQ(m.Pause(&target), 1);
    frames(30);
    // The 30 paused frames add nothing: x stays at 6/60 until Play(), and six more frames then
    // bring it to 12/60.
    EXPECT_NEAR(x, 0.1f, 1e-4f);
    EXPECT_EQ(m.Play(&target), 1);
    frames(6);
    EXPECT_NEAR(x, 0.2f, 1e-4f);
}

TEST_F(TweenTest, ExpiredOwnerEndsSilently) {
    // Held by pointer so the test can destroy it partway. The Prop outlives it, so its counters
    // stay readable and a late write would show.
    auto owner = std::make_unique<Lifetime>();
    Prop p;
    bool done = false, updated = false;
    Tween t = tweenProp(p, 1.0f, 0.5f).SetOwner(*owner).OnComplete([&] { done = true; }).OnUpdate([&] {
        updated = true;
    });
    frames(3);
    EXPECT_TRUE(updated);
    const int writes = p.writes;
    updated = false;
    owner.reset();  // the object is destroyed
    frames(60);
    EXPECT_EQ(p.writes, writes);
    EXPECT_FALSE(updated);
    EXPECT_FALSE(done);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, OwnerGoneBeforeTheFirstUpdateReadsNothing) {
    auto owner = std::make_unique<Lifetime>();
    Prop p;
    tweenProp(p, 1.0f, 0.5f).SetOwner(*owner);
    owner.reset();
    frames(5);
    EXPECT_EQ(p.reads, 0);
    EXPECT_EQ(p.writes, 0);
}

// An object being destroyed has expired its lifetime but still exists; a tween
// started on it then (say from its destroy handler) must not outlive it.
TEST_F(TweenTest, TweenStartedOnAnExpiredOwnerEndsAtOnce) {
    Lifetime owner;
    owner.expire();
    Prop p;
    bool done = false, updated = false;
    Tween t = tweenProp(p, 1.0f, 0.5f).SetOwner(owner).OnComplete([&] { done = true; }).OnUpdate([&] {
        updated = true;
    });
    EXPECT_FALSE(t.IsActive());
    frames(60);
    EXPECT_EQ(p.reads, 0);
    EXPECT_EQ(p.writes, 0);
    EXPECT_FALSE(updated);
    EXPECT_FALSE(done);
    // Its weak token is still that owner's, only expired, never "no owner".
    EXPECT_TRUE(owner.weak().expired());
    // An expired weak_ptr and an empty one both report expired(), so that call cannot tell them
    // apart. owner_before() compares the control blocks: the expired token still has one, the
    // empty one has none, so one orders before the other.
    const std::weak_ptr<void> none;
    EXPECT_TRUE(owner.weak().owner_before(none) || none.owner_before(owner.weak()));
}

TEST_F(TweenTest, EmptyOwnerMeansNoOwner) {
    float x = 0;
    // An empty weak_ptr also answers true to expired(). Taking that alone as a dead owner would
    // end this tween at once, yet it must run to its end.
    m.To(&x, 1.0f, 0.5f).SetOwner(std::weak_ptr<void>());
    frames(30);
    EXPECT_FLOAT_EQ(x, 1.0f);
}

TEST_F(TweenTest, WaitIsAPlainTimer) {
    int done = 0;
    m.Wait(0.25f).OnComplete([&] { ++done; });
    frames(14);
    EXPECT_EQ(done, 0);
    frames(1);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheFirstFrame) {
    float x = 0;
    int done = 0;
    // There is no elapsed / duration fraction to work with here, yet the end value must arrive
    // exactly and completion must fire once.
    m.To(&x, 3.0f, 0.0f).OnComplete([&] { ++done; });
    frames(1);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ColourAndVectorTypes) {
    Color col = Color::white();
    glm::vec2 v2(0, 0);
    m.To<Color>([&] { return col; }, [&](Color c) { col = c; }, Color(1, 0, 0, 0), 1.0f).SetEase(Ease::Linear);
    m.To<glm::vec2>([&] { return v2; }, [&](glm::vec2 v) { v2 = v; }, glm::vec2(4, -8), 1.0f).SetEase(Ease::Linear);
    frames(30);
    EXPECT_NEAR(col.r, 1.0f, 1e-5f);
    EXPECT_NEAR(col.g, 0.5f, 1e-4f);
    // Alpha is blended like the colour channels: from 1 to 0, it stands at 0.5 halfway.
    EXPECT_NEAR(col.a, 0.5f, 1e-4f);
    EXPECT_NEAR(v2.x, 2.0f, 1e-4f);
    EXPECT_NEAR(v2.y, -4.0f, 1e-4f);
}

TEST_F(TweenTest, QuaternionsTakeTheShortArc) {
    glm::quat q(1, 0, 0, 0);
    const glm::quat end = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    m.To<glm::quat>([&] { return q; }, [&](glm::quat v) { q = v; }, end, 1.0f).SetEase(Ease::Linear);
    frames(30);
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 45.0f, 0.01f);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    frames(30);
    // q and -q are the same rotation, so the absolute value of the dot product is compared, not
    // the components.
    EXPECT_NEAR(glm::abs(glm::dot(q, end)), 1.0f, 1e-5f);
}

TEST_F(TweenTest, PunchReturnsToTheStartAfterSwinging) {
    struct Case {
        float elasticity;
        bool goesBelowStart;
    };
    for (const Case c : {Case{0.3f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.elasticity);
        glm::vec3 scale(1, 1, 1);
        // The limits start outside the expected range, so the first update replaces both.
        float maxX = 0, minX = 10;
        Tween t = m.Punch<glm::vec3>([&] { return scale; }, [&](glm::vec3 v) { scale = v; },
                                     glm::vec3(1.5f, 1.5f, 0), 1.0f, 2.0f, c.elasticity)
                      .OnUpdate([&] {
                          maxX = std::max(maxX, scale.x);
                          minX = std::min(minX, scale.x);
                      });
        frames(60);
        EXPECT_FALSE(t.IsActive());
        EXPECT_FLOAT_EQ(scale.x, 1.0f);
        EXPECT_FLOAT_EQ(scale.z, 1.0f);
        // The start of 1 plus the punch of 1.5. Below the start, the swing is limited to 1.5 * 0.3
        // = 0.45, so with elasticity 0.3 x stays above about 0.55.
        EXPECT_NEAR(maxX, 2.5f, 0.01f);  // the full punch
        if (c.goesBelowStart) {
            EXPECT_LT(minX, 1.0f - 0.05f);
            EXPECT_GT(minX, 1.0f - 1.5f * 0.3f - 0.01f);  // elasticity bounds the swing back
        } else {
            EXPECT_GE(minX, 1.0f - 1e-5f);
        }
    }
}

// ---- callbacks that change the world mid-update

TEST_F(TweenTest, CallbackKillsItsOwnTween) {
    float x = 0;
    int updates = 0;
    // Declared before the tween is built, so the lambda has a handle to refer to; it is assigned
    // before any update can run the callback.
    Tween t;
    t = m.To(&x, 1.0f, 1.0f).OnUpdate([&] {
        if (++updates == 3) t.Kill();
    });
    frames(10);
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CallbackKillsALaterTweenBeforeItMoves) {
    float a = 0, b = 0;
    Tween tb;
    m.To(&a, 1.0f, 1.0f).OnUpdate([&] { tb.Kill(); });
    // Created after the tween whose callback kills it. The value must stay exactly 0, so the kill
    // has to count within the same update and not from the next one.
    tb = m.To(&b, 1.0f, 1.0f);
    frames(5);
    EXPECT_EQ(b, 0.0f);
    EXPECT_GT(a, 0.0f);
}

TEST_F(TweenTest, CallbackCreatingManyTweensSkipsNoneAndStartsThemNextFrame) {
    std::vector<float> others(50, 0.0f);
    for (float& o : others) m.To(&o, 1.0f, 1.0f).SetEase(Ease::Linear);
    // Each float has its own allocation because the manager keeps its address, and growing a
    // vector of plain floats would move them.
    std::vector<std::unique_ptr<float>> made;
    bool spawned = false;
    float spawner = 0;
    // Placed first, so the new slots (thousands: several chunks) come while the rest is pending.
    m.To(&spawner, 1.0f, 1.0f).OnUpdate([&] {
        if (spawned) return;
        spawned = true;
        for (int k = 0; k < 5000; ++k) {
            made.push_back(std::make_unique<float>(0.0f));
            m.To(made.back().get(), 1.0f, 1.0f).SetEase(Ease::Linear);
        }
    });
    frames(1);
    for (float o : others) EXPECT_NEAR(o, 1.0f / 60, 1e-6f);
    // The tweens were made during this very update and must not be moved by it. ASSERT stops at
    // the first failure, where EXPECT could report thousands.
    for (const auto& f : made) ASSERT_EQ(*f, 0.0f);
    frames(1);
    for (const auto& f : made) ASSERT_NEAR(*f, 1.0f / 60, 1e-6f);
}

TEST_F(TweenTest, CallbackDestroysAnotherTweensOwner) {
    auto owner = std::make_unique<Lifetime>();
    Prop p;
    float a = 0;
    tweenProp(p, 1.0f, 1.0f).SetOwner(*owner);  // updated after the first one
    m.To(&a, 1.0f, 0.1f).OnComplete([&] { owner.reset(); });
    frames(5);
    const int writes = p.writes;
    frames(1);  // the first tween completes and destroys the owner
    frames(10);
    // The one extra write allows for either order in the sixth frame: the owned tween may be
    // updated before the callback destroys its owner. After that frame the count must stand still.
    EXPECT_LE(p.writes, writes + 1);
    const int after = p.writes;
    frames(10);
    EXPECT_EQ(p.writes, after);
}

TEST_F(TweenTest, CallbackReplacesItsOwnCallbacksAndRestarts) {
    float x = 0;
    int first = 0, second = 0, completions = 0;
    Tween t;
    t = m.To(&x, 1.0f, 0.1f).SetAutoKill(false);
    t.OnUpdate([&] {
        ++first;
        // The inner lambda refers to the test's own second counter, not to the outer lambda's
        // storage, so it remains valid once the outer one has been replaced.
        t.OnUpdate([&] { ++second; });  // destroys the running callback's stored copy
    });
    t.OnComplete([&] {
        // The first two completions restart the tween and the third lets it rest. That is about 18
        // frames of play, of which one update goes to the first callback and the rest to the
        // second.
        if (++completions < 3) t.Restart();
    });
    frames(60);
    EXPECT_EQ(first, 1);
    EXPECT_GT(second, 10);
    EXPECT_EQ(completions, 3);
}

TEST_F(TweenTest, SetterKillsEverything) {
    float a = 0;
    int writes = 0;
    m.To<float>([] { return 0.0f; }, [&](float) {
        ++writes;
        // The killed tweens include the one whose setter is running. It must get through this
        // call, not write again, and the later tween must not move at all.
        m.KillAll();
    }, 1.0f, 1.0f);
    m.To(&a, 1.0f, 1.0f);
    frames(3);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(m.ActiveCount(), 0);
}

TEST_F(TweenTest, StaleHandleDoesNotControlAReusedSlot) {
    float a = 0, b = 0;
    Tween old = m.To(&a, 1.0f, 0.1f);
    frames(10);  // completes and frees its slot
    ASSERT_FALSE(old.IsActive());
    Tween fresh = m.To(&b, 1.0f, 1.0f);
    // A freed slot may be given to the next tween, so a handle has to identify the tween and not
    // merely the slot. Otherwise these two calls would stop the new one.
    old.Kill();
    old.Pause();
    EXPECT_TRUE(fresh.IsPlaying());
    frames(6);
    EXPECT_GT(b, 0.0f);
}

TEST_F(TweenTest, LargeSetterIsStoredOutOfLine) {
    struct Big {
        float* out;
        double pad[16];
        void operator()(float v) const { *out = v + static_cast<float>(pad[3]); }
    };
    float x = 0;
    Big big{&x, {}};
    // The payload sits inside the object, far from the pointer, so a partial copy of this large
    // functor would show. The end value 1 plus 100 gives 101.
    big.pad[3] = 100;
    m.To<float>([] { return 0.0f; }, big, 1.0f, 0.5f).SetEase(Ease::Linear);
    frames(30);
    EXPECT_FLOAT_EQ(x, 101.0f);
}

}  // namespace
}  // namespace engine
