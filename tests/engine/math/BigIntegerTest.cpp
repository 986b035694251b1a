#include "engine/math/BigInteger.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

using engine::BigInteger;

namespace {

std::string digits600(char lead) {
    std::string s(600, '0');
    s[0] = lead;
    for (size_t i = 1; i < s.size(); ++i) s[i] = char('0' + (i * 7 + 3) % 10);
    return s;
}

TEST(BigIntegerTest, ParsesAndPrintsSignedDecimalText) {
    struct Case {
        const char* in;
        const char* out;
    };
    const std::string big = digits600('9');
    const Case cases[] = {
        {"0", "0"},   {"-0", "0"}, {"+0", "0"}, {"7", "7"},       {"+42", "42"},
        {"-42", "-42"}, {"000123", "123"}, {"-000", "0"},
        {"9223372036854775808", "9223372036854775808"},
        {"-99999999999999999999999999", "-99999999999999999999999999"},
    };
    for (const auto& c : cases) {
        auto v = BigInteger::parse(c.in);
        ASSERT_TRUE(v) << c.in;
        EXPECT_EQ(v->toString(), c.out) << c.in;
        EXPECT_EQ(BigInteger(std::string_view(c.in)).toString(), c.out);
    }
    auto v = BigInteger::parse(big);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->toString(), big);
    EXPECT_EQ(v->digitCount(), 600u);
    EXPECT_EQ((-*v).toString(), "-" + big);
}

TEST(BigIntegerTest, RefusesTextThatIsNotAWholeNumber) {
    const char* bad[] = {"", "+", "-", " 1", "1 ", "1.5", "1e5", "0x10", "--1", "+-1", "12a", "١٢", "1_000", "∞"};
    for (const char* s : bad) {
        EXPECT_FALSE(BigInteger::parse(s)) << '"' << s << '"';
        EXPECT_THROW(BigInteger{std::string_view(s)}, std::invalid_argument) << '"' << s << '"';
    }
    EXPECT_FALSE(BigInteger::parse(std::string_view("12\0" "3", 4)));
}

TEST(BigIntegerTest, DivisionTruncatesTowardZeroAndRemainderFollowsTheDividend) {
    struct Case {
        int64_t a, b, q, r;
    };
    const Case cases[] = {
        {7, 2, 3, 1},   {-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1},
        {6, 3, 2, 0},   {-6, 3, -2, 0},  {0, 5, 0, 0},   {1, 1000, 0, 1}, {-1, 1000, 0, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BigInteger(c.a) / BigInteger(c.b), BigInteger(c.q)) << c.a << "/" << c.b;
        EXPECT_EQ(BigInteger(c.a) % BigInteger(c.b), BigInteger(c.r)) << c.a << "%" << c.b;
        EXPECT_EQ(c.a / c.b, c.q);  // same rule as the built-in ints
    }
    BigInteger big(digits600('5'));
    BigInteger q = big / BigInteger(-3);
    EXPECT_EQ(q.sign(), -1);
    EXPECT_EQ(q * BigInteger(-3) + big % BigInteger(-3), big);
    EXPECT_THROW(big / BigInteger(0), std::domain_error);
    EXPECT_THROW(big % BigInteger(0), std::domain_error);
}

TEST(BigIntegerTest, ArithmeticSignsAndComparisonsOnLargeValues) {
    BigInteger a(digits600('8'));
    BigInteger b(digits600('3'));
    EXPECT_GT(a, b);
    EXPECT_LT(-a, -b);
    EXPECT_EQ(a - b + b, a);
    EXPECT_EQ((a - a).sign(), 0);
    EXPECT_EQ((b - a).sign(), -1);
    EXPECT_EQ((b - a).abs(), a - b);
    EXPECT_EQ((a * b).digitCount(), 1200u);  // 8.0..e599 * 3.0..e599 = 2.4..e1199
    EXPECT_EQ(a * b / b, a);
    EXPECT_EQ(a * 1000, a * BigInteger(1000));
    EXPECT_EQ(-5 * a, a * BigInteger(-5));
    EXPECT_EQ((a * 10).toString(), a.toString() + "0");
    EXPECT_TRUE(BigInteger(3) < 4);
    EXPECT_TRUE(BigInteger(-3) == -3);
    BigInteger c = a;
    c += 1;
    EXPECT_EQ(c - a, 1);
    // Products beyond the 64-bit range stay exact.
    BigInteger m(std::numeric_limits<int64_t>::max());
    EXPECT_EQ((m * m).toString(), "85070591730234615847396907784232501249");
    EXPECT_EQ(BigInteger(std::numeric_limits<uint64_t>::max()).toString(), "18446744073709551615");
}

TEST(BigIntegerTest, ConversionsAreCheckedOrSaturatingAndDoublesTruncate) {
    const int64_t i64max = std::numeric_limits<int64_t>::max();
    const int64_t i64min = std::numeric_limits<int64_t>::min();
    EXPECT_EQ(BigInteger(i64max).toInt64(), i64max);
    EXPECT_EQ(BigInteger(i64min).toInt64(), i64min);
    EXPECT_FALSE((BigInteger(i64max) + 1).toInt64());
    EXPECT_FALSE((BigInteger(i64min) - 1).toInt64());
    EXPECT_EQ((BigInteger(i64max) + 1).clampToInt64(), i64max);
    EXPECT_EQ((BigInteger(i64min) - 1).clampToInt64(), i64min);
    EXPECT_EQ(BigInteger(2147483647).toInt32(), 2147483647);
    EXPECT_FALSE(BigInteger(2147483648LL).toInt32());
    EXPECT_EQ(BigInteger(2147483648LL).clampToInt32(), 2147483647);
    EXPECT_EQ(BigInteger(-2147483649LL).clampToInt32(), std::numeric_limits<int32_t>::min());

    struct D {
        double in;
        const char* out;
    };
    const D ds[] = {{0.0, "0"},      {-0.0, "0"},         {2.9, "2"},  {-2.9, "-2"},
                    {0x1p64, "18446744073709551616"},    {0x1p100, "1267650600228229401496703205376"},
                    {-0x1p70, "-1180591620717411303424"}, {1e21, "1000000000000000000000"}};
    for (const auto& d : ds) EXPECT_EQ(BigInteger::fromDouble(d.in).toString(), d.out) << d.in;
    EXPECT_THROW(BigInteger::fromDouble(std::numeric_limits<double>::quiet_NaN()), std::domain_error);
    EXPECT_THROW(BigInteger::fromDouble(std::numeric_limits<double>::infinity()), std::domain_error);

    EXPECT_DOUBLE_EQ(BigInteger::pow(2, 200).toDouble(), 0x1p200);
    EXPECT_DOUBLE_EQ((-BigInteger::pow(10, 30)).toDouble(), -1e30);
    EXPECT_EQ(BigInteger::pow(10, 400).toDouble(), std::numeric_limits<double>::infinity());
    EXPECT_EQ((-BigInteger::pow(10, 400)).toFloat(), -std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(BigInteger(12345).toFloat(), 12345.0f);
}

TEST(BigIntegerTest, AppendToReusesTheBufferAndCountsDigits) {
    std::string out = "coins: ";
    BigInteger(-1234).appendTo(out);
    EXPECT_EQ(out, "coins: -1234");
    const std::pair<const char*, size_t> counts[] = {{"0", 1}, {"9", 1}, {"10", 2}, {"99", 2}, {"100", 3}, {"-999", 3}};
    for (auto& [text, n] : counts) EXPECT_EQ(BigInteger(std::string_view(text)).digitCount(), n) << text;
    for (unsigned k = 1; k < 80; ++k) {
        EXPECT_EQ(BigInteger::pow(10, k).digitCount(), k + 1);
        EXPECT_EQ((BigInteger::pow(10, k) - 1).digitCount(), k);
    }
}

TEST(BigIntegerTest, PowerOfTenIsExactAndCountsOneDigitMoreThanItsExponent) {
    EXPECT_EQ(BigInteger::powerOfTen(0), 1);
    EXPECT_EQ(BigInteger::powerOfTen(3), 1000);
    for (unsigned long k : {1ul, 18ul, 19ul, 20ul, 64ul, 600ul}) {
        const BigInteger p = BigInteger::powerOfTen(k);
        EXPECT_EQ(p.toString(), "1" + std::string(k, '0')) << k;
        EXPECT_EQ(p.digitCount(), k + 1) << k;
        EXPECT_EQ((p - 1).digitCount(), k) << k;
        EXPECT_EQ(p * 10, BigInteger::powerOfTen(k + 1)) << k;
    }
    // The leading three digits of a money amount, as the scientific display cuts them.
    const BigInteger amount("987654321098765432109876543210");
    EXPECT_EQ(amount / BigInteger::powerOfTen(amount.digitCount() - 3), 987);
}

}  // namespace
