/*
 * Runs a single countdown on static state, so a second start replaces the first. startTick stores
 * the callbacks and the count, then round books itself again for each interval until the count is
 * used up.
 */
#include "frame/widgets/TimeCDHelper.h"

#include "engine/core/ComponentRegistry.h"

ZORV_REGISTER_COMPONENT(TimeCDHelper)

TimeCDHelper::~TimeCDHelper() {
    if (instance == this) instance = nullptr;
}

void TimeCDHelper::Start() {
    if (!instance) instance = this;
}

void TimeCDHelper::startTick(int32_t interval, int32_t times, std::function<void(int32_t)> tickCallback,
                             std::function<void()> tickDoneCallback) {
    if (task_.valid()) engine::Scheduler::main().cancel(task_);
    task_ = {};
    mTimeTickAction = std::move(tickCallback);
    mTimeDoneAction = std::move(tickDoneCallback);
    m_timeInterval = interval;
    m_timeRepeatTime = times;
    m_timeNowCount = times;
    round();
}

void TimeCDHelper::round() {
    task_ = {};
    // A starting count of zero or less skips the ticks and calls done at once, inside startTick.
    if (m_timeNowCount > 0) {
        --m_timeNowCount;
        // Scheduled before the callback so a callback may restart or stop the countdown.
        engine::TaskOwner owner;
        if (instance) owner = engine::TaskOwner(instance);
        task_ = engine::Scheduler::main().delay(static_cast<float>(m_timeInterval), [] { round(); }, owner);
        if (mTimeTickAction) {
            // The copy keeps the function alive if the callback replaces or clears mTimeTickAction
            // while it runs.
            auto tick = mTimeTickAction;
            tick(m_timeNowCount);
        }
        return;
    }
    // Moved out and cleared first, so a countdown started from done keeps its new callbacks.
    auto done = std::move(mTimeDoneAction);
    mTimeTickAction = nullptr;
    mTimeDoneAction = nullptr;
    if (done) done();
}

void TimeCDHelper::stopTick() {
    if (task_.valid()) engine::Scheduler::main().cancel(task_);
    task_ = {};
    mTimeTickAction = nullptr;
    mTimeDoneAction = nullptr;
    m_timeNowCount = 0;
}
