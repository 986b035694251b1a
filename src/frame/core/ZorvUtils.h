#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <glm/vec2.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/BigInteger.h"

namespace engine {
class GameObject;
}

// Static helpers shared across the game.
class ZorvUtils {
public:
    // Short money text: plain digits below 1000 (negatives included), otherwise one
    // decimal and a unit: k m b t aa bb cc dd ee ff gg hh (1.0k, 12.3k, 1000.0k, 2.5m).
    // From "b" up the amount is first cut to hundredths of the unit, then rounded half up
    // to one decimal (1949999999 -> 1.9b, 1950000000 -> 2.0b). ceilMode adds a tenth of
    // the unit first.
    // Past the "hh" row the hundredths stop fitting 32 bits (about 2.1e43): such amounts
    // read as a mantissa with one decimal and a power of ten, "2.1e43", cut the same way.
    static std::string getPriceString(const engine::BigInteger& priceNum, bool ceilMode = false);
    // Below 1000 the number itself, else whole thousands "1k" (truncated).
    static std::string getSimplePriceString(int32_t number);
    // Below 1000 the shortest text of the float, else thousands rounded "2k".
    static std::string getSimplePriceString(float number);

    // Fixed-point money multiply: below 10 the factor is scaled by 10^7 in single precision
    // and floored, otherwise by 10^8 in double precision and truncated.
    static engine::BigInteger bigMutiply(const engine::BigInteger& a, float b);
    // Always the 10^8 scale.
    static engine::BigInteger bigMutiply(const engine::BigInteger& a, double b);
    // a / (b * 10^8 truncated) * 10^8; zero when that divisor is zero.
    static engine::BigInteger bigDivide(const engine::BigInteger& a, float b);

    // A new list in uniformly random order; the input is left alone. shuffleRatio is unused.
    template <class T>
    static std::vector<T> shuffleList(const std::vector<T>& list, int32_t shuffleRatio = 0) {
        (void)shuffleRatio;
        std::vector<T> out;
        out.reserve(list.size());
        for (const T& item : list) {
            auto pos = static_cast<size_t>(randomIndex(static_cast<int64_t>(out.size()) + 1));
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(pos), item);
        }
        return out;
    }
    // In place: shuffleRatio x count times a random element moves to the end.
    template <class T>
    static void shuffleListV2(std::vector<T>& list, int32_t shuffleRatio) {
        const int64_t n = static_cast<int64_t>(list.size());
        if (n == 0) return;
        for (int64_t k = 0; k < int64_t(shuffleRatio) * n; ++k) {
            auto idx = static_cast<size_t>(randomIndex(n));
            T item = std::move(list[idx]);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(idx));
            list.push_back(std::move(item));
        }
    }

    // Uniform random fraction in [0, 1] from the game's "ZorvUtils" stream.
    static float Random();

    // offset + floor(log2 n) + 1 for n > 0, offset otherwise.
    static int32_t getMin2Power(int32_t pointeNumber, int32_t offset);
    // floor(log2 value) for value >= 1, else 0.
    static int32_t ZorvLog(int32_t value);
    // The point at `distance` in direction `degrees` (0 down, 90 right, 180 up, 270 left),
    // each coordinate rounded down.
    static glm::vec2 getAnglePos(int32_t degrees, float distance);

    // Whole days / seconds since the Unix epoch on the engine clock (the day turns at
    // midnight UTC).
    static int32_t GetNowDay();
    static int32_t GetNowTimeS();

    // Seconds until every emitting particle effect in obj and below has played out: -1 when
    // any of them loops, 0 when there is none.
    static float ParticleSystemLength(const engine::GameObject* obj);

    // Text of a value: integers, floats, booleans, text, BigInteger; "" for others.
    static std::string anyToText(const std::any& v);

private:
    // Uniform in [0, n) from the shuffle stream; 0 for n <= 0.
    static int64_t randomIndex(int64_t n);
};
