/*
 * Turns epoch seconds into local calendar fields and holds the one clock that Clock::current hands
 * out: a SystemClock until setCurrent installs another. localAt asks the clock only for its own
 * offset, so system and fake clocks share the same breakdown.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {
// Built on first use, so it is ready even for callers that run during static initialization.
std::shared_ptr<Clock>& installed() {
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
}  // namespace

LocalTime Clock::localAt(int64_t epochSeconds) const {
    // Shift into local time, then break it down as if it were UTC; this keeps
    // fake clocks independent of the machine's time zone.
    std::time_t shifted = static_cast<std::time_t>(epochSeconds + utcOffsetAt(epochSeconds));
    std::tm tm{};
    // Epoch 0 with an offset of 3600 comes out as 01:00 on 1970-01-01.
    gmtime_r(&shifted, &tm);
    LocalTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    t.weekday = tm.tm_wday;
    t.yearDay = tm.tm_yday;
    return t;
}

std::string Clock::dateText(const LocalTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year, t.month, t.day);
    return buf;
}

Clock& Clock::current() { return *installed(); }

void Clock::setCurrent(std::shared_ptr<Clock> clock) {
    // A reference from an earlier current() stays valid only while another owner keeps the old
    // clock.
    installed() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

int64_t SystemClock::now() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int SystemClock::utcOffsetAt(int64_t epochSeconds) const {
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return static_cast<int>(tm.tm_gmtoff);
}

std::shared_ptr<FakeClock> FakeClock::startingNow() {
    SystemClock sys;
    int64_t t = sys.now();
    // The same reading sets both start and offset, so the two agree even near a time zone change.
    return std::make_shared<FakeClock>(t, sys.utcOffsetAt(t));
}

}  // namespace engine
