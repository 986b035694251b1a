#pragma once
#include "engine/math/BigInteger.h"

// Static helpers shared across the game.
class ZorvUtils {
public:
    // Fixed-point money multiply: below 10 the factor is scaled by 10^7 in single precision
    // and floored, otherwise by 10^8 in double precision and truncated.
    static engine::BigInteger bigMutiply(const engine::BigInteger& a, float b);
    // Always the 10^8 scale.
    static engine::BigInteger bigMutiply(const engine::BigInteger& a, double b);
    // Uniform random fraction in [0, 1] from the game's "ZorvUtils" stream.
    static float Random();
};
