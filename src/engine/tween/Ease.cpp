#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;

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

// Phase shift so that the curve starts at rest; amplitudes below 1 would not
// reach the end value, so they are raised to 1.
void elasticShape(float& amplitude, float period, float& shift) {
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        shift = period / 4.0f;
    } else {
        shift = period / kTwoPi * std::asin(1.0f / amplitude);
    }
}

float inElastic(float t, float a, float p) {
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
    t = 2.0f * t - 1.0f;
    if (t < 0) return -0.5f * (a * std::exp2(10.0f * t) * std::sin((t - s) * kTwoPi / p));
    return a * std::exp2(-10.0f * t) * std::sin((t - s) * kTwoPi / p) * 0.5f + 1.0f;
}

}  // namespace

EaseParams DefaultEaseParams(Ease ease) {
    switch (ease) {
    case Ease::InBack:
    case Ease::OutBack:
    case Ease::InOutBack: return {1.70158f, 0};
    case Ease::InElastic:
    case Ease::OutElastic: return {1.0f, 0.3f};
    case Ease::InOutElastic: return {1.0f, 0.45f};
    default: return {};
    }
}

float EvaluateEase(Ease ease, float t) {
    const EaseParams p = DefaultEaseParams(ease);
    return EvaluateEase(ease, t, p.amplitude, p.period);
}

float EvaluateEase(Ease ease, float t, float a, float p) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine: return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InOutQuad: {
        if (t < 0.5f) return 2.0f * t * t;
        const float u = -2.0f * t + 2.0f;
        return 1.0f - u * u / 2.0f;
    }
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
        const float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4.0f * t * t * t;
        const float u = -2.0f * t + 2.0f;
        return 1.0f - u * u * u / 2.0f;
    }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: {
        const float u = 1.0f - t;
        return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart: {
        if (t < 0.5f) return 8.0f * t * t * t * t;
        const float u = -2.0f * t + 2.0f;
        return 1.0f - u * u * u * u / 2.0f;
    }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: {
        const float u = 1.0f - t;
        return 1.0f - u * u * u * u * u;
    }
    case Ease::InOutQuint: {
        if (t < 0.5f) return 16.0f * t * t * t * t * t;
        const float u = -2.0f * t + 2.0f;
        return 1.0f - u * u * u * u * u / 2.0f;
    }
    case Ease::InExpo: return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
        if (t < 0.5f) return std::exp2(20.0f * t - 10.0f) / 2.0f;
        return (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc: {
        if (t < 0.5f) return (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f;
        const float u = -2.0f * t + 2.0f;
        return (std::sqrt(1.0f - u * u) + 1.0f) / 2.0f;
    }
    case Ease::InBack: return t * t * ((a + 1.0f) * t - a);
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + (a + 1.0f) * u * u * u + a * u * u;
    }
    case Ease::InOutBack: {
        const float s = a * 1.525f;
        if (t < 0.5f) {
            const float u = 2.0f * t;
            return u * u * ((s + 1.0f) * u - s) / 2.0f;
        }
        const float u = 2.0f * t - 2.0f;
        return (u * u * ((s + 1.0f) * u + s) + 2.0f) / 2.0f;
    }
    case Ease::InElastic: return inElastic(t, a, p > 0 ? p : 0.3f);
    case Ease::OutElastic: return outElastic(t, a, p > 0 ? p : 0.3f);
    case Ease::InOutElastic: return inOutElastic(t, a, p > 0 ? p : 0.45f);
    case Ease::InBounce: return 1.0f - outBounce(1.0f - t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce:
        if (t < 0.5f) return (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f;
        return (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;
    case Ease::Count: break;
    }
    return t;
}

const char* EaseName(Ease ease) {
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
