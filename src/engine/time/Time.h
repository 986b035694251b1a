#pragma once

namespace engine {

// Frame time, advanced once per Engine::tick. Seconds, float.
class Time {
public:
    // Scaled: unscaled delta times timeScale.
    static float deltaTime() { return s_.deltaTime; }
    static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
    // A smoothed deltaTime (exponential average), steadier for speed-based motion.
    static float smoothDeltaTime() { return s_.smoothDeltaTime; }
    static float timeScale() { return s_.timeScale; }
    // Negative values (and NaN) are treated as 0.
    static void setTimeScale(float scale) { s_.timeScale = scale > 0 ? scale : 0; }
    // Scaled seconds since the engine started.
    static double time() { return s_.time; }
    static double unscaledTime() { return s_.unscaledTime; }
    static long frameCount() { return s_.frameCount; }
    static int targetFrameRate() { return s_.targetFrameRate; }
    static void setTargetFrameRate(int fps) { s_.targetFrameRate = fps; }

    // Engine: one frame of unscaledDt seconds.
    static void advance(float unscaledDt);
    static void reset();

private:
    struct State {
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float smoothDeltaTime = 0;
        float timeScale = 1;
        double time = 0;
        double unscaledTime = 0;
        long frameCount = 0;
        int targetFrameRate = 60;
    };
    static State s_;
};

}  // namespace engine
