#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// A broken-down local time.
struct LocalTime {
    int year = 1970;
    int month = 1;    // 1-12
    int day = 1;      // 1-31
    int hour = 0;     // 0-23
    int minute = 0;   // 0-59
    int second = 0;   // 0-60
    int weekday = 4;  // 0 = Sunday
    int yearDay = 0;  // 0-365
};

// The device clock: whole seconds since 1970 UTC plus the local time zone.
// The game reads Clock::current(); tests and the `clock +SECONDS` script command
// install a FakeClock there.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t now() const = 0;
    // Seconds east of UTC in effect at the given moment (for example +3600 for UTC+1).
    virtual int utcOffsetAt(int64_t epochSeconds) const = 0;

    int utcOffset() const { return utcOffsetAt(now()); }
    LocalTime local() const { return localAt(now()); }
    LocalTime localAt(int64_t epochSeconds) const;
    // "yyyy-MM-dd" in local time.
    std::string localDateText() const { return dateText(local()); }
    static std::string dateText(const LocalTime& t);

    static Clock& current();
    // nullptr goes back to the system clock.
    static void setCurrent(std::shared_ptr<Clock> clock);
};

class SystemClock : public Clock {
public:
    int64_t now() const override;
    int utcOffsetAt(int64_t epochSeconds) const override;
};

// A clock that moves only when told; local time is now() plus a fixed offset.
class FakeClock : public Clock {
public:
    explicit FakeClock(int64_t start = 0, int utcOffsetSeconds = 0) : now_(start), offset_(utcOffsetSeconds) {}
    // Starts where the system clock stands, in the system's time zone offset at that moment.
    static std::shared_ptr<FakeClock> startingNow();

    int64_t now() const override { return now_; }
    int utcOffsetAt(int64_t) const override { return offset_; }
    void set(int64_t epochSeconds) { now_ = epochSeconds; }
    void advance(int64_t seconds) { now_ += seconds; }
    void setUtcOffset(int seconds) { offset_ = seconds; }

private:
    int64_t now_;
    int offset_;
};

}  // namespace engine
