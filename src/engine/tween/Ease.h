#pragma once
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {

// Easing curves: map a normalised time t in [0, 1] to progress (0 at t = 0,
// 1 at t = 1; back and elastic curves overshoot in between).
enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,          // parameter: overshoot
    InElastic, OutElastic, InOutElastic, // parameters: amplitude, period
    InBounce, OutBounce, InOutBounce,
    Count
};

// The library's default curve is out-quad: every tween that never calls
// SetEase moves with it.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The curve parameters used when SetEase gives none: overshoot 1.70158 for the
// back curves; amplitude 1 with period 0.3 (0.45 for in-out) for the elastic ones.
struct EaseParams {
    float amplitude = 0;  // overshoot for the back curves
    float period = 0;
};
EaseParams DefaultEaseParams(Ease ease);

float EvaluateEase(Ease ease, float t);
// a: overshoot (back) or amplitude (elastic); p: period (elastic).
inline float EvaluateEase(Ease ease, float t, float a, float p);

const char* EaseName(Ease ease);

namespace ease_detail {
float outBounce(float t);
float inElastic(float t, float a, float p);
float outElastic(float t, float a, float p);
float inOutElastic(float t, float a, float p);
}  // namespace ease_detail

// Inline: it runs once per tween per frame.
inline float EvaluateEase(Ease ease, float t, float a, float p) {
    using namespace ease_detail;
    constexpr float kPi = std::numbers::pi_v<float>;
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


}  // namespace engine
