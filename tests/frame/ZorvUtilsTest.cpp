/*
 * Pins down the number formatting, big number arithmetic, shuffling and clock helpers, mostly with
 * tables of inputs and exact results. Amounts go in as BigInteger, since many exceed 64 bits. The
 * clock test swaps in a fake global clock and has to put the default back. MoneyText, at the end,
 * builds on the same price format and adds caching, so a change in rounding shows up in both
 * places.
 */
#include "frame/core/ZorvUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "engine/platform/Clock.h"

using engine::BigInteger;

namespace {

// Takes decimal text because these values do not fit an integer literal.
BigInteger big(const std::string& s) { return BigInteger(s); }
BigInteger pow10(unsigned long e) { return BigInteger::pow(10, e); }

struct PriceCase {
    BigInteger amount;
    bool ceil;
    std::string text;
};

// The unit is chosen first, then the amount is cut to hundredths of it and rounded half up to
// tenths. So 1150 is 1.15k and shows 1.2k, while 999999 is 999.99k and shows 1000.0k rather than
// moving on to 1.0m. Negative amounts are printed in full.
TEST(ZorvUtilsTest, PriceStringFollowsTheUnitTable) {
    // Past the last unit, hh, the text changes to an exponent once the hundredths no longer fit a
    // signed 32-bit integer: 2147483647 of them still print as 21474836.5hh, one more gives
    // 2.1e43. Rounding can carry into the exponent, as 9.96e46 becomes 1.0e47. With ceil set, even
    // an exact 1.0b goes up to 1.1b.
    const std::vector<PriceCase> cases = {
        {0, false, "0"},
        {999, false, "999"},
        {-5000, false, "-5000"},
        {big("-5000000000000"), false, "-5000000000000"},
        {1000, false, "1.0k"},
        {1049, false, "1.0k"},
        {1050, false, "1.1k"},  // half up
        {1150, false, "1.2k"},
        {1999, false, "2.0k"},
        {12345, false, "12.3k"},
        {999949, false, "999.9k"},
        {999999, false, "1000.0k"},
        {1000000, false, "1.0m"},
        {2500000, false, "2.5m"},
        {999999999, false, "1000.0m"},
        {pow10(9), false, "1.0b"},
        {1940000000, false, "1.9b"},
        {1949999999, false, "1.9b"},  // cut to 1.94 before rounding
        {1950000000, false, "2.0b"},
        {1999999999, false, "2.0b"},
        {pow10(12), false, "1.0t"},
        {pow10(15), false, "1.0aa"},
        {pow10(18), false, "1.0bb"},
        {pow10(21), false, "1.0cc"},
        {pow10(24), false, "1.0dd"},
        {pow10(27), false, "1.0ee"},
        {pow10(30), false, "1.0ff"},
        {pow10(33), false, "1.0gg"},
        {pow10(36), false, "1.0hh"},
        {123 * pow10(36), false, "123.0hh"},
        {big("21474836480000000000000000000000000000000000"), false, "2.1e43"},  // hundredths overflow 32 bits
        {big("21474836479999999999999999999999999999999999"), false, "21474836.5hh"},
        {big("99600000000000000000000000000000000000000000000"), false, "1.0e47"},
        {1001, true, "1.1k"},
        {pow10(9), true, "1.1b"},
        {999, true, "999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZorvUtils::getPriceString(c.amount, c.ceil), c.text) << c.amount << (c.ceil ? " ceil" : "");
}

TEST(ZorvUtilsTest, PriceStringOfAHugeAmountStaysShort) {
    // A number of 600 digits, far beyond the range of a double, so the exponent cannot come from a
    // floating-point conversion.
    BigInteger huge = pow10(599) * int64_t(7);
    EXPECT_EQ(ZorvUtils::getPriceString(huge), "7.0e599");
}

TEST(ZorvUtilsTest, SimplePriceStrings) {
    EXPECT_EQ(ZorvUtils::getSimplePriceString(999), "999");
    // Integers are cut to whole thousands, floats are rounded: 1999 gives 1k here and 2k below.
    // Floats under a thousand keep a fraction if they have one.
    EXPECT_EQ(ZorvUtils::getSimplePriceString(1999), "1k");
    EXPECT_EQ(ZorvUtils::getSimplePriceString(-20), "-20");
    EXPECT_EQ(ZorvUtils::getSimplePriceString(1999.0f), "2k");
    EXPECT_EQ(ZorvUtils::getSimplePriceString(12.5f), "12.5");
    EXPECT_EQ(ZorvUtils::getSimplePriceString(3.0f), "3");
}

TEST(ZorvUtilsTest, BigMultiplyUsesFixedPointScales) {
    EXPECT_EQ(ZorvUtils::bigMutiply(BigInteger(1000), 1.5f), BigInteger(1500));
    // 0.99 is cut to 0, not rounded to 1.
    EXPECT_EQ(ZorvUtils::bigMutiply(BigInteger(3), 0.33f), BigInteger(0));
    EXPECT_EQ(ZorvUtils::bigMutiply(big("100000000000000000000"), 12.5f), big("1250000000000000000000"));
    EXPECT_EQ(ZorvUtils::bigMutiply(BigInteger(-1000), 1.5), BigInteger(-1500));
    // A zero divisor gives 0 instead of failing.
    EXPECT_EQ(ZorvUtils::bigDivide(BigInteger(1000), 0.0f), BigInteger(0));
    EXPECT_EQ(ZorvUtils::bigDivide(BigInteger(5), 2.0f), BigInteger(0));  // 5 / 2e8 truncates to 0
    // The division comes before the scale is put back: 1e12 / 2e8 is 5000, and 5000 * 1e8 is 5e11.
    EXPECT_EQ(ZorvUtils::bigDivide(big("1000000000000"), 2.0f), big("500000000000"));
}

TEST(ZorvUtilsTest, PowerAndLogHelpers) {
    struct Case {
        int n, offset, min2, log;
    };
    // For positive n the log is the floor of log2, and the power is that plus 1 plus the offset:
    // 17 gives 4, then 4 + 1 + 10 = 15. Zero and negative n give a log of 0 and the bare offset.
    for (auto c : std::vector<Case>{{1, 0, 1, 0}, {2, 0, 2, 1}, {3, 0, 2, 1}, {4, 0, 3, 2}, {16, 0, 5, 4},
                                    {17, 10, 15, 4}, {0, 3, 3, 0}, {-8, 3, 3, 0}}) {
        EXPECT_EQ(ZorvUtils::getMin2Power(c.n, c.offset), c.min2) << c.n;
        EXPECT_EQ(ZorvUtils::ZorvLog(c.n), c.log) << c.n;
    }
}

TEST(ZorvUtilsTest, AnglePositionPointsDownAtZeroAndTurnsClockwiseOnScreen) {
    EXPECT_EQ(ZorvUtils::getAnglePos(0, 100), glm::vec2(0, -100));
    EXPECT_EQ(ZorvUtils::getAnglePos(90, 100), glm::vec2(100, 0));
    EXPECT_EQ(ZorvUtils::getAnglePos(180, 100), glm::vec2(0, 100));
    EXPECT_EQ(ZorvUtils::getAnglePos(270, 100), glm::vec2(-100, 0));
    // The point is (r sin a, -r cos a). Rounding down moves a negative coordinate away from zero,
    // hence 70 beside -71.
    EXPECT_EQ(ZorvUtils::getAnglePos(45, 100), glm::vec2(70, -71));  // 70.71 each way, rounded down
}

TEST(ZorvUtilsTest, ShuffleReturnsANewPermutationAndLeavesTheInputAlone) {
    std::vector<int> empty;
    EXPECT_TRUE(ZorvUtils::shuffleList(empty).empty());
    std::vector<int> in(20);
    std::iota(in.begin(), in.end(), 0);
    const auto before = in;
    auto out = ZorvUtils::shuffleList(in, 3);
    EXPECT_EQ(in, before);
    EXPECT_TRUE(std::is_permutation(out.begin(), out.end(), in.begin()));
    // Over many draws every position sees the first element.
    std::vector<int> firstAt(3, 0);
    for (int i = 0; i < 600; ++i) {
        // An even shuffle puts the 0 in each place about 200 times out of 600. The bound of 120
        // lies roughly seven standard deviations lower, so chance alone will practically never
        // fail the test.
        auto s = ZorvUtils::shuffleList(std::vector<int>{0, 1, 2});
        firstAt[std::find(s.begin(), s.end(), 0) - s.begin()]++;
    }
    for (int n : firstAt) EXPECT_GT(n, 120);
    // This variant shuffles in place, so it gets a copy and the original stays available for
    // comparison.
    std::vector<int> v2 = before;
    ZorvUtils::shuffleListV2(v2, 2);
    EXPECT_TRUE(std::is_permutation(v2.begin(), v2.end(), before.begin()));
}

TEST(ZorvUtilsTest, ClockReadingsCountFromTheEpochAndTurnAtUtcMidnight) {
    // One second before day 20000 in UTC, with local time an hour ahead. A day counted in local
    // time would already be 20000, so 19999 shows that the offset is ignored.
    auto clock = std::make_shared<engine::FakeClock>(86400 * 20000 - 1, 3600);
    engine::Clock::setCurrent(clock);
    EXPECT_EQ(ZorvUtils::GetNowTimeS(), 86400 * 20000 - 1);
    EXPECT_EQ(ZorvUtils::GetNowDay(), 19999);
    clock->advance(1);
    EXPECT_EQ(ZorvUtils::GetNowDay(), 20000);
    engine::Clock::setCurrent(nullptr);
}

TEST(ZorvUtilsTest, RandomStaysInTheUnitInterval) {
    for (int i = 0; i < 1000; ++i) {
        float r = ZorvUtils::Random();
        // A fatal check ends the test at the first bad value instead of reporting up to a
        // thousand.
        ASSERT_GE(r, 0.0f);
        ASSERT_LE(r, 1.0f);
    }
}

}  // namespace

#include "frame/widgets/MoneyText.h"

namespace {

TEST(MoneyTextTest, RecomputesOnlyWhenTheAmountChanges) {
    MoneyText m;
    // set returns whether the visible text changed, while recomputations counts how often the text
    // was worked out; the two differ when a new amount formats the same.
    EXPECT_TRUE(m.set(BigInteger(12345)));
    EXPECT_EQ(m.text(), "12.3k");
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(m.set(BigInteger(12345)));
    EXPECT_EQ(m.recomputations(), 1);
    EXPECT_FALSE(m.set(BigInteger(12340)));  // new amount, same text: no visible change
    EXPECT_EQ(m.recomputations(), 2);
    // With ceil, 12.34k goes up to 12.4k, where plain rounding gave 12.3k for the same amount.
    EXPECT_TRUE(m.set(BigInteger(12345), true));
    EXPECT_EQ(m.text(), "12.4k");
    EXPECT_TRUE(m.set(BigInteger(0)));
    EXPECT_EQ(m.text(), "0");
}

}  // namespace
