#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// A small, fast generator (xoshiro256**) with its own arithmetic, so a seed gives the
// same sequence on every compiler and platform (std distributions do not promise that).
//
// Each use in the game takes its own named stream, Random::stream("drops"), derived
// from one master seed: a run started with --seed N repeats, and adding draws to one
// stream does not shift the others. Without a seed the master seed comes from the clock
// (and is logged, so a run can be replayed).
class Random {
public:
    explicit Random(uint64_t seed);
    void reseed(uint64_t seed);

    uint64_t nextU64();
    // Uniform in [0, 1).
    double value();
    float valueFloat();
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive for an empty range.
    int64_t range(int64_t minInclusive, int64_t maxExclusive);
    // Uniform in [min, max).
    double rangeFloat(double min, double max);
    bool chance(double probability) { return value() < probability; }

    // The named stream of the current master seed.
    static Random& stream(std::string_view name);
    // Re-derives every stream, the existing ones included.
    static void setMasterSeed(uint64_t seed);
    static uint64_t masterSeed();
    // A fingerprint of every named stream's name and position: two runs that drew the
    // same numbers from the same streams agree on it.
    static uint64_t streamsDigest();
    // Seed of a named stream under a given master seed.
    static uint64_t streamSeed(uint64_t master, std::string_view name);

private:
    uint64_t s_[4];
};

}  // namespace engine
