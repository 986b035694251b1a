#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <set>

#include "engine/platform/Clock.h"
#include "engine/platform/Random.h"

using namespace engine;

namespace {

TEST(ClockTest, FakeClockGivesLocalPartsFromItsOffset) {
    // 2024-02-29 23:30:15 UTC, a Thursday.
    FakeClock clock(1709249415, 0);
    LocalTime t = clock.local();
    EXPECT_EQ(t.year, 2024);
    EXPECT_EQ(t.month, 2);
    EXPECT_EQ(t.day, 29);
    EXPECT_EQ(t.hour, 23);
    EXPECT_EQ(t.minute, 30);
    EXPECT_EQ(t.second, 15);
    EXPECT_EQ(t.weekday, 4);
    EXPECT_EQ(clock.localDateText(), "2024-02-29");
    clock.setUtcOffset(3600);  // one hour east: already 1 March locally
    EXPECT_EQ(clock.localDateText(), "2024-03-01");
    EXPECT_EQ(clock.local().hour, 0);
    clock.setUtcOffset(-5 * 3600);
    EXPECT_EQ(clock.local().hour, 18);
    clock.advance(86400 * 366);
    EXPECT_EQ(clock.localDateText(), "2025-03-01");
    EXPECT_EQ(clock.now(), 1709249415 + 86400 * 366);
}

TEST(ClockTest, SystemClockFollowsRealTimeAndCurrentCanBeReplaced) {
    SystemClock sys;
    auto real = std::chrono::duration_cast<std::chrono::seconds>(
                    std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_LE(std::llabs(sys.now() - real), 2);
    EXPECT_GE(sys.utcOffset(), -14 * 3600);
    EXPECT_LE(sys.utcOffset(), 14 * 3600);
    EXPECT_EQ(sys.localDateText().size(), 10u);

    auto fake = std::make_shared<FakeClock>(1000, 0);
    Clock::setCurrent(fake);
    EXPECT_EQ(Clock::current().now(), 1000);
    fake->advance(30);  // what `clock +30` does
    EXPECT_EQ(Clock::current().now(), 1030);
    Clock::setCurrent(nullptr);
    EXPECT_LE(std::llabs(Clock::current().now() - real), 2);

    auto startNow = FakeClock::startingNow();
    EXPECT_LE(std::llabs(startNow->now() - real), 2);
}

TEST(RandomTest, SeededStreamsRepeatAndStayIndependent) {
    Random::setMasterSeed(42);
    std::vector<double> drops, spawn;
    for (int i = 0; i < 50; ++i) drops.push_back(Random::stream("drops").value());
    for (int i = 0; i < 50; ++i) spawn.push_back(Random::stream("spawn").value());

    Random::setMasterSeed(42);
    // Draws on another stream in between do not shift this one.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(Random::stream("spawn").value(), spawn[size_t(i)]);
        Random::stream("drops").nextU64();
    }
    Random::setMasterSeed(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::stream("drops").value(), drops[size_t(i)]);
    EXPECT_NE(drops, spawn);

    Random::setMasterSeed(43);
    EXPECT_NE(Random::stream("drops").value(), drops[0]);
    EXPECT_EQ(Random::masterSeed(), 43u);

    Random a(7), b(7), c(8);
    for (int i = 0; i < 20; ++i) {
        auto x = a.nextU64();
        EXPECT_EQ(x, b.nextU64());
        EXPECT_NE(x, c.nextU64());
    }
}

TEST(RandomTest, ValuesStayInTheirRangesAndCoverThem) {
    Random r(12345);
    double lo = 1, hi = 0, sum = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        double v = r.value();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
        float f = r.valueFloat();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
    }
    EXPECT_LT(lo, 0.001);
    EXPECT_GT(hi, 0.999);
    EXPECT_NEAR(sum / n, 0.5, 0.01);

    std::map<int64_t, int> counts;
    for (int i = 0; i < 7000; ++i) {
        int64_t v = r.range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        ++counts[v];
    }
    EXPECT_EQ(counts.size(), 7u);
    for (auto& [v, c] : counts) EXPECT_NEAR(c, 1000, 150) << v;
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 2), 5);
    std::set<int64_t> wide;
    for (int i = 0; i < 100; ++i) wide.insert(r.range(INT64_MIN, INT64_MAX));
    EXPECT_GT(wide.size(), 95u);
    for (int i = 0; i < 1000; ++i) {
        double v = r.rangeFloat(-2.5, 2.5);
        ASSERT_GE(v, -2.5);
        ASSERT_LT(v, 2.5);
    }
}

}  // namespace
