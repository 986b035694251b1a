/*
 * Steps a tween manager at a fixed 60 frames a second and checks where sequences put their tweens
 * and callbacks, down to the frame. Tests build a timeline from linear tweens on local floats,
 * step it with frames(), then compare the floats and the callback log. Durations are multiples of
 * a quarter second, or 15 frames, in nearly all tests, so expected values can be worked out by
 * hand. Later tests kill, restart or orphan sequences while they run.
 */
#include "engine/tween/Sequence.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

constexpr float kStep = 1.0f / 60.0f;

// Owns the manager, the frame counter and the log that mark() writes to. Callbacks made by mark()
// hold a pointer to this fixture, so they may run only while it lives.
class SequenceTest : public testing::Test {
protected:
    void frames(int n) {
        for (int k = 0; k < n; ++k) {
            m.update(kStep);
            // Counted after the update, so during a callback the counter still shows the frames
            // finished before the current one.
            ++frame;
        }
    }
    // Linear easing makes the value proportional to time: a quarter second into a half second
    // tween to 1 it reads 0.5.
    Tween lin(float* v, float end, float duration) { return m.To(v, end, duration).SetEase(Ease::Linear); }
    // Records "name@frame" for every callback.
    std::function<void()> mark(const std::string& name) {
        // The + 1 turns finished frames into the number of the running one, so a callback fired in
        // the first update is logged with @1.
        return [this, name] { log.push_back(name + "@" + std::to_string(frame + 1)); };
    }
    TweenManager m;
    int frame = 0;  // frames already stepped
    std::vector<std::string> log;
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksOnExactFrames) {
    float a = 0, b = 0, c = 0, d = 0;
    Sequence s = m.NewSequence();
    s.AppendCallback(mark("start"))
        .Append(lin(&a, 1.0f, 0.5f))      // 0.0 - 0.5
        .Join(lin(&b, 1.0f, 0.25f))       // 0.0 - 0.25
        .AppendInterval(0.25f)            // 0.5 - 0.75
        .AppendCallback(mark("afterGap")) // 0.75
        .Append(lin(&c, 1.0f, 0.5f))      // 0.75 - 1.25
        .Insert(0.25f, lin(&d, 1.0f, 0.25f))
        .InsertCallback(1.0f, mark("at1"))
        .OnComplete(mark("done"));
    // Insert places its tween at an absolute time and does not move the end here: 0.5 + 0.25 + 0.5
    // = 1.25.
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    frames(15);  // 0.25 s
    // Values in mid-flight get a tolerance because 1/60 is not exact in binary and the error adds
    // up. Finished tweens are expected on their end value.
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(d, 0.0f);
    frames(15);  // 0.5 s
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(d, 1.0f);
    EXPECT_EQ(c, 0.0f);
    frames(15);  // 0.75 s: the gap is over
    EXPECT_EQ(c, 0.0f);
    frames(15);  // 1.0 s
    EXPECT_NEAR(c, 0.5f, 1e-4f);
    frames(15);  // 1.25 s
    EXPECT_FLOAT_EQ(c, 1.0f);
    // A sequence that has completed is dropped by default;
    // StoredSequencePauseRestartAndAutoKillOff shows how to keep one.
    EXPECT_FALSE(s.IsActive());
    // Frame numbers are time times 60, so 0.75 s gives 45. A callback at time 0 waits for the
    // first update and gets 1.
    const std::vector<std::string> expected = {"start@1", "afterGap@45", "at1@60", "done@75"};
    EXPECT_EQ(log, expected);
}

TEST_F(SequenceTest, LaterTweensStartFromWhereEarlierOnesLeftTheValue) {
    float x = 0;
    Sequence s = m.NewSequence();
    // All three tweens are created while x is 0, so each start value has to be read when its turn
    // comes. The relative one then adds 5 to the 20 it finds and ends at 25.
    s.Append(lin(&x, 10.0f, 0.5f)).Append(lin(&x, 20.0f, 0.5f)).Append(lin(&x, 5.0f, 0.5f).SetRelative());
    frames(45);
    EXPECT_NEAR(x, 15.0f, 1e-3f);
    frames(45);
    EXPECT_NEAR(x, 25.0f, 1e-3f);
}

TEST_F(SequenceTest, PrependIntervalDelaysEverything) {
    float x = 0;
    Sequence s = m.NewSequence();
    // Prepending shifts what is already in the timeline: the tween moves to 0.5 - 1.0 and the
    // callback from 0.5 to 1.0, which is frame 60.
    s.Append(lin(&x, 1.0f, 0.5f)).AppendCallback(mark("end")).PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    frames(30);
    EXPECT_EQ(x, 0.0f);
    frames(15);
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    frames(15);
    EXPECT_EQ(log, std::vector<std::string>{"end@60"});
}

TEST_F(SequenceTest, SequenceDelayAndTimeScale) {
    float x = 0;
    Sequence s = m.NewSequence();
    // At scale 2, 15 frames are 0.25 s outside but 0.5 s inside, just enough to use up the delay.
    // Another 15 frames bring the tween to its middle.
    s.Append(lin(&x, 1.0f, 1.0f)).SetDelay(0.5f).SetTimeScale(2);
    frames(15);
    EXPECT_EQ(x, 0.0f);  // the delay runs on the sequence's own time
    frames(15);
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    s.SetTimeScale(0);
    frames(30);
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    s.SetTimeScale(3);
    // At scale 3, ten frames advance 10 / 60 * 3 = 0.5 s, the half that was left.
    frames(10);
    EXPECT_FLOAT_EQ(x, 1.0f);
}

TEST_F(SequenceTest, RestartLoopsRewindToTheStart) {
    float x = 0;
    int steps = 0;
    Sequence s = m.NewSequence();
    s.Append(lin(&x, 10.0f, 0.5f))
        .Append(lin(&x, 20.0f, 0.5f))
        .AppendCallback(mark("cb"))
        .SetLoops(2)
        .OnStepComplete([&] { ++steps; });
    frames(59);
    // Frame 59 is one step short of the end, and the second tween covers 10 in 30 frames, so 1/3
    // is missing.
    EXPECT_NEAR(x, 20.0f - 1.0f / 3, 1e-3f);
    frames(1);
    EXPECT_EQ(steps, 1);
    EXPECT_FLOAT_EQ(x, 0.0f);  // at 1 s the second loop starts again from 0
    frames(15);
    EXPECT_NEAR(x, 5.0f, 1e-3f);
    frames(45);
    // No loop follows the last one, so the value stays at the end instead of rewinding. The step
    // callback still counts this loop.
    EXPECT_FLOAT_EQ(x, 20.0f);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"cb@60", "cb@120"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoPlaysBackwardsAndFiresCallbacksOnce) {
    float x = 0;
    Sequence s = m.NewSequence();
    s.AppendCallback(mark("zero")).Append(lin(&x, 10.0f, 0.5f)).InsertCallback(0.25f, mark("quarter"))
        .SetLoops(2, LoopType::Yoyo);
    frames(30);
    EXPECT_FLOAT_EQ(x, 10.0f);
    frames(15);
    EXPECT_NEAR(x, 5.0f, 1e-3f);
    frames(15);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FALSE(s.IsActive());
    // Callbacks fire once in each direction. Going back, the one at 0.25 s is met at 0.5 + 0.25 =
    // 0.75 s, frame 45, and the one at 0 closes the sequence at frame 60.
    EXPECT_EQ(log, (std::vector<std::string>{"zero@1", "quarter@15", "quarter@45", "zero@60"}));
}

TEST_F(SequenceTest, FiniteLoopsNestedInAnInfiniteSequence) {
    float x = 0;
    int innerSteps = 0;
    Sequence inner = m.NewSequence();
    inner.Append(lin(&x, 1.0f, 0.25f)).SetLoops(2, LoopType::Yoyo).OnStepComplete([&] { ++innerSteps; });
    Sequence outer = m.NewSequence();
    outer.Append(inner).AppendCallback(mark("pause")).AppendInterval(0.5f).SetLoops(-1);
    // The child counts with all its loops, 2 * 0.25 s, plus the interval of 0.5 s. The endless
    // outer loop does not enter into the duration.
    EXPECT_FLOAT_EQ(outer.Duration(), 1.0f);
    frames(15);
    EXPECT_FLOAT_EQ(x, 1.0f);
    frames(15);
    EXPECT_FLOAT_EQ(x, 0.0f);
    frames(30);  // the interval
    EXPECT_FLOAT_EQ(x, 0.0f);
    frames(15);  // second outer loop: the inner sequence plays again
    EXPECT_FLOAT_EQ(x, 1.0f);
    frames(15 + 60 * 8);
    EXPECT_TRUE(outer.IsPlaying());
    // By frame 570, or 9.5 s, the tenth outer pass has just finished its inner part. Each pass
    // adds two inner steps and one callback, at frames 30, 90 and so on up to 30 + 9 * 60 = 570.
    EXPECT_EQ(innerSteps, 2 * 10);
    EXPECT_EQ(log.size(), 10u);
    EXPECT_EQ(log.front(), "pause@30");
    EXPECT_EQ(log.back(), "pause@570");
}

TEST_F(SequenceTest, RestartLoopsNestedInAYoyoPlayBackwards) {
    float x = 0;
    Sequence inner = m.NewSequence();
    inner.Append(lin(&x, 1.0f, 0.25f)).SetLoops(2);
    Sequence outer = m.NewSequence();
    outer.Append(inner).SetLoops(2, LoopType::Yoyo);
    struct Probe {
        int frame;
        float x;
    };
    // Forward 0 -> 1 twice, then the same path backwards: 1 -> 0, jump to 1, 1 -> 0.
    const Probe probes[] = {{9, 0.6f}, {21, 0.4f}, {30, 1.0f}, {38, 1.0f - 8.0f / 15}, {50, 2.0f / 3}, {60, 0.0f}};
    for (const Probe& p : probes) {
        frames(p.frame - frame);
        SCOPED_TRACE(p.frame);
        EXPECT_NEAR(x, p.x, 1e-3f);
    }
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(SequenceTest, StoredSequencePauseRestartAndAutoKillOff) {
    float x = 0;
    int done = 0;
    Sequence s = m.NewSequence();
    s.Append(lin(&x, 1.0f, 0.5f)).SetAutoKill(false).OnComplete([&] { ++done; });
    frames(15);
    s.Pause();
    frames(30);
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    s.Play();
    frames(30);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(s.IsActive());
    s.Restart();
    // Restart puts the value back at once, before another update runs.
    EXPECT_FLOAT_EQ(x, 0.0f);
    frames(30);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_EQ(done, 2);
    s.Kill();
    EXPECT_EQ(m.ActiveCount(), 0);  // the children went with it
}

TEST_F(SequenceTest, KillInsideItsOwnCallbackStopsTheRest) {
    float a = 0, b = 0;
    Sequence s = m.NewSequence();
    // Both callbacks are due at 0.25 s, so the kill has to stop the second one within the same
    // update, not just from the next frame on.
    s.Append(lin(&a, 1.0f, 0.25f))
        .AppendCallback([&] { s.Kill(); })
        .AppendCallback(mark("never"))
        .Append(lin(&b, 1.0f, 0.25f))
        .OnComplete(mark("never either"));
    frames(60);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(m.ActiveCount(), 0);
}

TEST_F(SequenceTest, RestartInsideItsOwnCallback) {
    float x = 0;
    int restarts = 0;
    Sequence s = m.NewSequence();
    s.Append(lin(&x, 1.0f, 0.25f)).AppendCallback([&] {
        // The callback runs at frames 15, 30 and 45. The first two runs restart the sequence and
        // the third lets it end, so the counter reaches 3 after two restarts.
        if (++restarts < 3) s.Restart();
    });
    frames(15 * 3 + 5);
    EXPECT_EQ(restarts, 3);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FLOAT_EQ(x, 1.0f);
}

TEST_F(SequenceTest, KillByTargetReachesIntoSequences) {
    int target = 0;
    float a = 0, b = 0;
    Sequence s = m.NewSequence();
    s.Append(lin(&a, 1.0f, 0.5f).SetTarget(&target)).Join(lin(&b, 1.0f, 0.5f)).AppendCallback(mark("end"));
    frames(15);
    // Removes the one child with this target and leaves the timeline as it was, so the sibling
    // finishes and the callback still comes at frame 30.
    EXPECT_EQ(m.Kill(&target), 1);
    const float aBefore = a;
    frames(30);
    EXPECT_EQ(a, aBefore);  // not jumped to its end
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(log, std::vector<std::string>{"end@30"});
}

TEST_F(SequenceTest, KillSequenceByItsTarget) {
    int target = 0;
    float a = 0;
    Sequence s = m.NewSequence();
    // SetTarget follows Append here, so it applies to the sequence and not to the tween inside.
    s.Append(lin(&a, 1.0f, 0.5f)).SetTarget(&target).OnComplete(mark("done"));
    frames(15);
    m.Kill(&target);
    frames(30);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, NestedTweenWithAGoneOwnerIsSkipped) {
    auto owner = std::make_unique<Lifetime>();
    float a = 0, b = 0;
    Sequence s = m.NewSequence();
    // Only the first tween has an owner. When that goes, its half second still passes, so the
    // second tween keeps its slot and the end stays at frame 60.
    s.Append(lin(&a, 1.0f, 0.5f).SetOwner(*owner)).Append(lin(&b, 1.0f, 0.5f)).OnComplete(mark("done"));
    frames(15);
    owner.reset();
    frames(45);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    frames(15);
    EXPECT_EQ(log, std::vector<std::string>{"done@60"});
}

TEST_F(SequenceTest, SequenceOwnerGoneEndsEverythingSilently) {
    auto owner = std::make_unique<Lifetime>();
    float a = 0;
    Sequence s = m.NewSequence();
    s.Append(lin(&a, 1.0f, 0.5f)).AppendCallback(mark("cb")).SetOwner(*owner);
    frames(10);
    owner.reset();
    frames(60);
    EXPECT_LT(a, 0.5f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(m.ActiveCount(), 0);
}

TEST_F(SequenceTest, CannotChangeOnceStarted) {
    float a = 0, b = 0;
    Sequence s = m.NewSequence();
    s.Append(lin(&a, 1.0f, 0.5f));
    frames(1);
    Tween late = lin(&b, 1.0f, 0.5f);
    // The sequence has been stepped once and is closed to changes, so its duration stays 0.5 and
    // the tween remains with the manager.
    s.Append(late);
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    frames(30);
    EXPECT_FLOAT_EQ(b, 1.0f);  // refused, so it ran on its own
}

TEST_F(SequenceTest, CallbackOnlySequenceFiresAtOnce) {
    Sequence s = m.NewSequence();
    s.AppendCallback(mark("a")).AppendCallback(mark("b"));
    // Extra frames show that a sequence of zero length ends after its first update and does not
    // fire again.
    frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a@1", "b@1"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ChildTweenDelayCountsInTheTimeline) {
    float x = 0;
    Sequence s = m.NewSequence();
    s.Append(lin(&x, 1.0f, 0.5f).SetDelay(0.25f)).AppendCallback(mark("end"));
    EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
    frames(15);
    EXPECT_EQ(x, 0.0f);
    frames(15);
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    frames(15);
    EXPECT_EQ(log, std::vector<std::string>{"end@45"});
}

TEST_F(SequenceTest, CallbackDestroysEverythingMidSequence) {
    float a = 0;
    std::vector<float> others(20, 0.0f);
    Sequence s = m.NewSequence();
    s.Append(lin(&a, 1.0f, 0.25f)).AppendCallback([&] { m.KillAll(); }).AppendCallback(mark("never"));
    for (float& o : others) lin(&o, 1.0f, 1.0f);
    frames(20);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(m.ActiveCount(), 0);
    // The kill comes at frame 15, with these tweens at 0.25. Had they survived to frame 20 they
    // would stand at 0.33 and fail the limit.
    for (float o : others) EXPECT_LT(o, 0.3f);
}

}  // namespace
}  // namespace engine
