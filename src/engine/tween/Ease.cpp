/*
 * Computes the bounce and elastic curves and supplies default parameters and names for the eases.
 * EvaluateEase() without parameters looks up the defaults and passes them to the inline version in
 * the header, whose switch calls back into ease_detail here.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;

// Phase shift so that the curve starts at rest; amplitudes below 1 would not
// reach the end value, so they are raised to 1.
void elasticShape(float& amplitude, float period, float& shift) {
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        shift = period / 4.0f;
    } else {
        // Amplitude 2 with period 0.3 gives 0.025: at t = 0 the sine is then -0.5, and 2 * -0.5
        // cancels the 1 that outElastic() adds.
        shift = period / kTwoPi * std::asin(1.0f / amplitude);
    }
}

}  // namespace

namespace ease_detail {

// Four parabolas of equal steepness, where each added constant is the low point of a bounce. The
// pieces meet at 1, since d * d equals n: at t = 2/d the second gives 0.25 + 0.75.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float inElastic(float t, float a, float p) {
    // The exponential is still 1/1024 at the far end, so both end values are returned exactly.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    float s;
    elasticShape(a, p, s);
    t -= 1.0f;
    return -(a * std::exp2(10.0f * t) * std::sin((t - s) * kTwoPi / p));
}

float outElastic(float t, float a, float p) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    float s;
    elasticShape(a, p, s);
    return a * std::exp2(-10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
}

float inOutElastic(float t, float a, float p) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    float s;
    elasticShape(a, p, s);
    // Time now runs from -1 to 1, with the in curve in the first half and the out curve in the
    // second, each at half height; both give 0.5 where they meet.
    t = 2.0f * t - 1.0f;
    if (t < 0) return -0.5f * (a * std::exp2(10.0f * t) * std::sin((t - s) * kTwoPi / p));
    return a * std::exp2(-10.0f * t) * std::sin((t - s) * kTwoPi / p) * 0.5f + 1.0f;
}

}  // namespace ease_detail

EaseParams DefaultEaseParams(Ease ease) {
    switch (ease) {
    case Ease::InBack:
    case Ease::OutBack:
    case Ease::InOutBack: return {1.70158f, 0};
    case Ease::InElastic:
    case Ease::OutElastic: return {1.0f, 0.3f};
    case Ease::InOutElastic: return {1.0f, 0.45f};
    // The remaining curves ignore both parameters, so zeros will do.
    default: return {};
    }
}

float EvaluateEase(Ease ease, float t) {
    const EaseParams p = DefaultEaseParams(ease);
    return EvaluateEase(ease, t, p.amplitude, p.period);
}

const char* EaseName(Ease ease) {
    // Indexed by the enum's value, so the order must match Ease; Count and anything above it give
    // "?".
    static constexpr const char* names[] = {
        "Linear",     "InSine",       "OutSine",    "InOutSine",  "InQuad",    "OutQuad",
        "InOutQuad",  "InCubic",      "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",
        "InOutQuart", "InQuint",      "OutQuint",   "InOutQuint", "InExpo",    "OutExpo",
        "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc",  "InBack",    "OutBack",
        "InOutBack",  "InElastic",    "OutElastic", "InOutElastic", "InBounce", "OutBounce",
        "InOutBounce"};
    const auto i = static_cast<unsigned>(ease);
    return i < sizeof(names) / sizeof(names[0]) ? names[i] : "?";
}

}  // namespace engine
