#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/time/Scheduler.h"

// The one shared countdown: a tick callback with the count left, then a done callback.
// Runs on the engine's scheduler (scaled time); bound to the helper object when one is
// in the scene, so the countdown ends with it.
class TimeCDHelper : public engine::Component {
    ZORV_COMPONENT(TimeCDHelper)
public:
    ~TimeCDHelper() override;
    void Start() override;

    // Ticks times-1 at once, then every interval seconds down to 0; done one interval
    // after the 0 tick. Restarting stops the running countdown.
    static void startTick(int32_t interval, int32_t times, std::function<void(int32_t)> tickCallback,
                          std::function<void()> tickDoneCallback);
    static void stopTick();
    static bool isTicking() { return task_.valid(); }
    static int32_t countLeft() { return m_timeNowCount; }

    static inline TimeCDHelper* instance = nullptr;
    static inline std::function<void(int32_t)> mTimeTickAction;
    static inline std::function<void()> mTimeDoneAction;
    static inline int32_t m_timeInterval = 1;
    static inline int32_t m_timeRepeatTime = 1;
    static inline int32_t m_timeNowCount = 1;

private:
    static void round();
    static inline engine::TaskHandle task_;
};
