/*
 * Multiplies big integers by fractional factors in fixed point and draws random fractions.
 */
#include "frame/ZorvUtils.h"

#include <cmath>
#include <cstdint>

#include "engine/platform/Random.h"

using engine::BigInteger;

BigInteger ZorvUtils::bigMutiply(const BigInteger& a, float b) {
    if (b < 10.0f) {
        // b = 1.5 gives factor 15000000, so a = 10 gives 15.
        float scaled = b * 10000000.0f;
        auto factor = static_cast<int64_t>(std::floor(scaled));
        return a * factor / BigInteger(int64_t(10000000));
    }
    // The cast selects the double overload; without it this one would call itself forever.
    return bigMutiply(a, static_cast<double>(b));
}

BigInteger ZorvUtils::bigMutiply(const BigInteger& a, double b) {
    double scaled = b * 100000000.0;
    // Factors beyond the 64-bit range are clamped rather than overflowing.
    int64_t factor = scaled >= 9.2e18 ? INT64_MAX : scaled <= -9.2e18 ? INT64_MIN : static_cast<int64_t>(scaled);
    return a * factor / BigInteger(int64_t(100000000));
}

float ZorvUtils::Random() { return engine::Random::stream("ZorvUtils").valueFloat(); }
