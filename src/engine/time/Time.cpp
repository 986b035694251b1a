#include "engine/time/Time.h"

namespace engine {

Time::State Time::s_;

void Time::advance(float unscaledDt) {
    if (!(unscaledDt > 0)) unscaledDt = 0;  // also catches NaN
    s_.unscaledDeltaTime = unscaledDt;
    s_.deltaTime = unscaledDt * s_.timeScale;
    // Exponential average over roughly the last five frames.
    s_.smoothDeltaTime = s_.frameCount == 0 ? s_.deltaTime : s_.smoothDeltaTime + (s_.deltaTime - s_.smoothDeltaTime) * 0.2f;
    s_.time += s_.deltaTime;
    s_.unscaledTime += unscaledDt;
    ++s_.frameCount;
}

void Time::reset() { s_ = State{}; }

}  // namespace engine
