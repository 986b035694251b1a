/*
 * Compares the easing functions with tabulated values at three inner points, then checks their
 * ends and their optional parameters. The table kCases feeds the first test, and its row count is
 * held against Ease::Count in the second, so curves and expectations grow together. EvaluateEase
 * is called as a plain function of curve, time and up to two shape parameters, with no state
 * carried between calls.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <array>

namespace engine {
namespace {

struct EaseCase {
    Ease ease;
    std::array<float, 3> at;  // values at t = 0.25, 0.5, 0.75, from the textbook formulas
};

// One row per curve. InQuad at 0.25 is 0.25 * 0.25 = 0.0625, and OutQuad is its mirror, 1 - 0.75 *
// 0.75 = 0.4375. The back and elastic rows leave the range 0 to 1 on purpose, so results must not
// be clamped.
const EaseCase kCases[] = {
    {Ease::Linear, {0.25f, 0.5f, 0.75f}},
    {Ease::InSine, {0.07612047f, 0.2928932f, 0.6173166f}},
    {Ease::OutSine, {0.3826834f, 0.7071068f, 0.9238795f}},
    {Ease::InOutSine, {0.1464466f, 0.5f, 0.8535534f}},
    {Ease::InQuad, {0.0625f, 0.25f, 0.5625f}},
    {Ease::OutQuad, {0.4375f, 0.75f, 0.9375f}},
    {Ease::InOutQuad, {0.125f, 0.5f, 0.875f}},
    {Ease::InCubic, {0.015625f, 0.125f, 0.421875f}},
    {Ease::OutCubic, {0.578125f, 0.875f, 0.984375f}},
    {Ease::InOutCubic, {0.0625f, 0.5f, 0.9375f}},
    {Ease::InQuart, {0.00390625f, 0.0625f, 0.3164062f}},
    {Ease::OutQuart, {0.6835938f, 0.9375f, 0.9960938f}},
    {Ease::InOutQuart, {0.03125f, 0.5f, 0.96875f}},
    {Ease::InQuint, {0.0009765625f, 0.03125f, 0.2373047f}},
    {Ease::OutQuint, {0.7626953f, 0.96875f, 0.9990234f}},
    {Ease::InOutQuint, {0.015625f, 0.5f, 0.984375f}},
    {Ease::InExpo, {0.005524272f, 0.03125f, 0.1767767f}},
    {Ease::OutExpo, {0.8232233f, 0.96875f, 0.9944757f}},
    {Ease::InOutExpo, {0.015625f, 0.5f, 0.984375f}},
    {Ease::InCirc, {0.03175416f, 0.1339746f, 0.3385622f}},
    {Ease::OutCirc, {0.6614378f, 0.8660254f, 0.9682458f}},
    {Ease::InOutCirc, {0.0669873f, 0.5f, 0.9330127f}},
    {Ease::InBack, {-0.06413656f, -0.0876975f, 0.1825903f}},
    {Ease::OutBack, {0.8174097f, 1.087697f, 1.064137f}},
    {Ease::InOutBack, {-0.09968184f, 0.5f, 1.099682f}},
    {Ease::InElastic, {-0.005524272f, -0.015625f, 0.08838835f}},
    {Ease::OutElastic, {0.9116117f, 1.015625f, 1.005524f}},
    {Ease::InOutElastic, {0.01196944f, 0.5f, 0.9880306f}},
    {Ease::InBounce, {0.02734375f, 0.234375f, 0.5273438f}},
    {Ease::OutBounce, {0.4726562f, 0.765625f, 0.9726562f}},
    {Ease::InOutBounce, {0.1171875f, 0.5f, 0.8828125f}},
};

TEST(EaseTest, CurvesMatchTheirFormulas) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(EaseName(c.ease));
        EXPECT_NEAR(EvaluateEase(c.ease, 0.25f), c.at[0], 2e-6f);
        EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.at[1], 2e-6f);
        EXPECT_NEAR(EvaluateEase(c.ease, 0.75f), c.at[2], 2e-6f);
    }
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // A curve added before Count without a row in kCases fails here. The loop below casts plain
    // integers, so it relies on the enumerators running from 0 without gaps.
    ASSERT_EQ(std::size(kCases), static_cast<std::size_t>(Ease::Count));
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        const Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(EaseName(e));
        // The ends have to be met almost to the bit. The InExpo values follow 2^(10t - 10), which
        // at t = 0 would still give about 0.00098 and fail, so such a curve needs its end handled
        // apart.
        EXPECT_FLOAT_EQ(EvaluateEase(e, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(EvaluateEase(e, 1.0f), 1.0f);
        // Outside the unit range a curve holds its ends.
        EXPECT_FLOAT_EQ(EvaluateEase(e, -0.5f), 0.0f);
        EXPECT_FLOAT_EQ(EvaluateEase(e, 1.5f), 1.0f);
    }
}

TEST(EaseTest, OutElasticTakesAmplitudeAndPeriod) {
    struct Case {
        float amplitude, period, t, expected;
    };
    // The last row gives 1.015625, the same as OutElastic at 0.5 in kCases, where no amplitude or
    // period is passed.
    const Case cases[] = {
        {1.0f, 0.35f, 0.5f, 1.028155f},  {1.0f, 0.35f, 0.25f, 1.039337f},
        {1.2f, 0.4f, 0.5f, 1.020729f},   {1.2f, 0.4f, 0.25f, 1.042084f},
        {0.5f, 0.3f, 0.5f, 1.015625f},  // amplitudes below 1 act as 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amplitude << "/" << c.period << " at " << c.t);
        EXPECT_NEAR(EvaluateEase(Ease::OutElastic, c.t, c.amplitude, c.period), c.expected, 2e-6f);
    }
}

TEST(EaseTest, BackOvershootIsAdjustable) {
    // Overshoot 0 turns out-back into out-cubic.
    EXPECT_NEAR(EvaluateEase(Ease::OutBack, 0.5f, 0.0f, 0.0f), 0.875f, 1e-6f);
    // The third argument is the overshoot for this curve, while OutElastic reads it as the
    // amplitude. At 0.6 an overshoot of 3 gives about 1.224, against about 1.099 by default.
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.6f, 3.0f, 0.0f), EvaluateEase(Ease::OutBack, 0.6f));
}

TEST(EaseTest, TheDefaultCurveIsOutQuad) { EXPECT_EQ(kDefaultEase, Ease::OutQuad); }

}  // namespace
}  // namespace engine
