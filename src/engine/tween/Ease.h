#pragma once
#include <cstdint>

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
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude, float period);

const char* EaseName(Ease ease);

}  // namespace engine
