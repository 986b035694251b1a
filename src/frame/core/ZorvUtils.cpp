/*
 * Formats prices, does fixed-point money arithmetic, and gives small random, time, angle and
 * particle helpers. getPriceString scans a unit table from largest to smallest and switches to an
 * exponent form when the top unit is not enough. Multiplying and dividing first turn the
 * fractional factor into a scaled 64-bit integer, so the amounts stay in BigInteger. The unit
 * table is built once on first use.
 */
#include "frame/core/ZorvUtils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/platform/Clock.h"
#include "engine/scene3d/ParticleSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"

using engine::BigInteger;

namespace {

struct Unit {
    BigInteger threshold;
    BigInteger tenth;  // added in ceil mode
    const char* suffix;
    bool hundredths;   // "b" and up: cut to hundredths first
};

const std::array<Unit, 12>& units() {
    static const std::array<Unit, 12> table = [] {
        const char* names[12] = {"hh", "gg", "ff", "ee", "dd", "cc", "bb", "aa", "t", "b", "m", "k"};
        std::array<Unit, 12> t;
        for (int i = 0; i < 12; ++i) {
            // i = 0 gives 10^36 for "hh", i = 9 gives 10^9 for "b" and i = 11 gives 10^3 for "k".
            // Largest first matters, because the search stops at the first threshold reached.
            unsigned long power = static_cast<unsigned long>(36 - 3 * i);
            t[i] = Unit{BigInteger::powerOfTen(power), BigInteger::powerOfTen(power - 1), names[i], power >= 9};
        }
        return t;
    }();
    return table;
}

// tenths as "<int>.<digit>" followed by suffix.
std::string tenthsText(int64_t tenths, std::string_view suffix) {
    // Needs a non-negative value: 123 becomes "12.3".
    std::string s = std::to_string(tenths / 10);
    s += '.';
    s += static_cast<char>('0' + tenths % 10);
    s += suffix;
    return s;
}

// Beyond 32-bit hundredths of the top unit: "d.de<exp>", cut to hundredths of the mantissa,
// then rounded half up to one decimal.
std::string scientificText(const BigInteger& amount) {
    long exponent = static_cast<long>(amount.digitCount()) - 1;
    // Leaves the three leading digits: 2.5 * 10^45 has exponent 45 and gives 250, which ends as
    // "2.5e45".
    const BigInteger lead = amount / BigInteger::powerOfTen(static_cast<unsigned long>(exponent - 2));
    const int64_t hundredths = lead.clampToInt64();  // three digits
    int64_t tenths = (hundredths + 5) / 10;
    if (tenths >= 100) {  // 9.95 rounds to 10.0
        tenths /= 10;
        ++exponent;
    }
    std::string s = std::to_string(tenths / 10);
    s += '.';
    s += static_cast<char>('0' + tenths % 10);
    s += 'e';
    s += std::to_string(exponent);
    return s;
}

}  // namespace

std::string ZorvUtils::getPriceString(const BigInteger& priceNum, bool ceilMode) {
    // Sending negatives out here keeps the digit arithmetic below non-negative.
    if (priceNum < units().back().threshold) return priceNum.toString();  // below 1000, negatives too
    for (const Unit& u : units()) {
        // The unit is chosen before rounding and before the ceil step, so 999950 stays in "k" and
        // reads "1000.0k".
        if (priceNum < u.threshold) continue;
        BigInteger ceiled;
        // Adds a tenth of the unit ahead of the usual rounding: 1200 becomes 1300 and reads "1.3k"
        // instead of "1.2k".
        if (ceilMode) ceiled = priceNum + u.tenth;
        const BigInteger& amount = ceilMode ? ceiled : priceNum;
        if (u.hundredths) {
            const std::optional<int32_t> h = (amount * 100 / u.threshold).toInt32();
            // Lower units stay far under this limit because the next unit takes over; only "hh"
            // gets here, from about 2.1 * 10^43.
            if (!h) return scientificText(amount);
            return tenthsText((int64_t{*h} + 5) / 10, u.suffix);
        }
        // k and m: amount / threshold rounded half up to tenths, exactly.
        const int64_t a = *amount.toInt64();
        const int64_t t = *u.threshold.toInt64();
        return tenthsText((a * 10 + t / 2) / t, u.suffix);
    }
    return priceNum.toString();
}

std::string ZorvUtils::getSimplePriceString(int32_t number) {
    if (number < 1000) return std::to_string(number);
    // Integer division drops the rest, so 1999 gives "1k", while the float overload rounds it to
    // "2k".
    return std::to_string(number / 1000) + "k";
}

namespace {
template <class F>
std::string floatText(F number) {
    char buf[40];
    // Writes the shortest text that reads back as the same number, without a terminator, so the
    // length comes from res.ptr.
    auto res = std::to_chars(buf, buf + sizeof buf, number);
    return std::string(buf, res.ptr);
}
}  // namespace

std::string ZorvUtils::getSimplePriceString(float number) {
    if (number < 1000.0f) return floatText(number);
    return std::to_string(std::llround(static_cast<double>(number) / 1000.0)) + "k";
}

BigInteger ZorvUtils::bigMutiply(const BigInteger& a, float b) {
    // 2.5 becomes factor 25000000. NaN fails this test and goes to the double overload, which
    // turns it into 0.
    if (b < 10.0f) {
        float scaled = b * 10000000.0f;
        auto factor = static_cast<int64_t>(std::floor(scaled));
        return a * factor / BigInteger(int64_t(10000000));
    }
    // The cast is what selects the other overload and prevents endless recursion.
    return bigMutiply(a, static_cast<double>(b));
}

BigInteger ZorvUtils::bigMutiply(const BigInteger& a, double b) {
    double scaled = b * 100000000.0;
    // Factors beyond the 64-bit range are clamped rather than overflowing.
    int64_t factor = std::isnan(scaled) ? 0
                     : scaled >= 9.2e18 ? INT64_MAX
                     : scaled <= -9.2e18 ? INT64_MIN
                                         : static_cast<int64_t>(scaled);
    return a * factor / BigInteger(int64_t(100000000));
}

BigInteger ZorvUtils::bigDivide(const BigInteger& a, float b) {
    double scaled = static_cast<double>(b) * 100000000.0;
    if (std::isnan(scaled) || std::fabs(scaled) >= 9.2e18) return BigInteger(0);
    auto divisor = static_cast<int64_t>(scaled);
    // A divisor smaller than 10^-8 in size is cut to 0; it gives 0 rather than a division by zero.
    if (divisor == 0) return BigInteger(0);
    return a / BigInteger(divisor) * int64_t(100000000);
}

float ZorvUtils::Random() { return engine::Random::stream("ZorvUtils").valueFloat(); }

int64_t ZorvUtils::randomIndex(int64_t n) {
    // An empty range also yields 0, so the caller must check for an empty list before indexing.
    if (n <= 0) return 0;
    return engine::Random::stream("ZorvUtils.shuffle").range(0, n);
}

int32_t ZorvUtils::getMin2Power(int32_t pointeNumber, int32_t offset) {
    if (pointeNumber <= 0) return offset;
    // Without the offset this is the bit length: 4 and 5 both give 3.
    return offset + ZorvLog(pointeNumber) + 1;
}

int32_t ZorvUtils::ZorvLog(int32_t value) {
    int32_t halvings = 0;
    // 10 goes to 5, 2, 1, which is 3 halvings; 1, 0 and negatives give 0.
    while (value > 1) {
        value >>= 1;
        ++halvings;
    }
    return halvings;
}

glm::vec2 ZorvUtils::getAnglePos(int32_t degrees, float distance) {
    int32_t d = degrees % 360;
    // The remainder keeps the sign of degrees, so -90 becomes 270.
    if (d < 0) d += 360;
    // Reduced into the quadrant so the axes come out exact.
    const double r = (d % 90) * (3.1415927 / 180.0);
    const double s = std::sin(r), c = std::cos(r);
    double sinA = s, cosA = c;
    // Turns the angle within the quadrant back into the full one, such as sin(90 + r) = cos(r).
    switch (d / 90) {
        case 1: sinA = c; cosA = -s; break;
        case 2: sinA = -s; cosA = -c; break;
        case 3: sinA = -c; cosA = s; break;
        default: break;
    }
    // 0 degrees points down the y axis and 90 along positive x. floor goes towards minus infinity,
    // so 45 degrees at distance 10 gives (7, -8).
    return {static_cast<float>(std::floor(distance * sinA)), static_cast<float>(std::floor(distance * -cosA))};
}

int32_t ZorvUtils::GetNowTimeS() {
    const engine::Clock& clock = engine::Clock::current();
    const int64_t now = clock.now();
    // Subtracting the epoch's offset leaves only its change since then: a zone now one hour
    // further ahead gives now + 3600.
    const int64_t local = now + clock.utcOffsetAt(now) - clock.utcOffsetAt(0);
    return static_cast<int32_t>(local);
}

int32_t ZorvUtils::GetNowDay() {
    const int64_t s = GetNowTimeS();
    // Rounds down for negative times too, so -1 is day -1, not day 0.
    return static_cast<int32_t>(s >= 0 ? s / 86400 : -((-s + 86399) / 86400));
}

std::string ZorvUtils::anyToText(const std::any& v) {
    // any_cast matches the exact stored type only, so types without a line here, such as unsigned,
    // give "".
    if (auto* p = std::any_cast<std::string>(&v)) return *p;
    if (auto* p = std::any_cast<const char*>(&v)) return *p ? *p : "";
    if (auto* p = std::any_cast<int>(&v)) return std::to_string(*p);
    if (auto* p = std::any_cast<int64_t>(&v)) return std::to_string(*p);
    if (auto* p = std::any_cast<bool>(&v)) return *p ? "True" : "False";
    if (auto* p = std::any_cast<float>(&v)) return floatText(*p);
    if (auto* p = std::any_cast<double>(&v)) return floatText(*p);
    if (auto* p = std::any_cast<BigInteger>(&v)) return p->toString();
    return "";
}

float ZorvUtils::ParticleSystemLength(const engine::GameObject* obj) {
    if (!obj) return 0;
    float longest = 0;
    for (const engine::ParticleSystem* ps : obj->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        const engine::ParticleSettings& s = ps->settings();
        // Tested before loop, so a looping system that emits nothing does not make the effect
        // endless.
        if (!s.emissionEnabled) continue;
        // -1 means the effect does not end by itself.
        if (s.loop) return -1;
        const float life = s.startLifetime.max;
        // With delay 0.5, lifetime 2 and duration 5, a zero rate gives 2.5 and a positive rate
        // 5.5.
        const float own = s.startDelay + (s.rateOverTime <= 0 ? life : std::max(s.duration, life));
        longest = std::max(longest, own);
    }
    return longest;
}
