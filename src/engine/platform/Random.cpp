/*
 * Generates repeatable random numbers and keeps a table of named streams behind one master seed.
 * stream() first fixes the master seed, from the clock if setMasterSeed() has not run, then
 * creates the stream on first use with a seed hashed from its name. Since that seed depends only
 * on the master and the name, the order in which streams are first used does not matter.
 */
#include "engine/platform/Random.h"

#include <chrono>
#include <map>
#include <memory>

#include "engine/platform/Log.h"

namespace engine {

namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
// k must lie between 1 and 63, since a shift by 64 is undefined.
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

struct Streams {
    uint64_t master = 0;
    bool seeded = false;
    std::map<std::string, std::unique_ptr<Random>, std::less<>> byName;

    void ensureSeeded() {
        if (seeded) return;
        using namespace std::chrono;
        uint64_t t = uint64_t(system_clock::now().time_since_epoch().count()) ^
                     (uint64_t(steady_clock::now().time_since_epoch().count()) << 17);
        master = splitmix(t);
        seeded = true;
        Log::info("random: master seed " + std::to_string(master) + " (from the clock)");
    }
};
Streams& streams() {
    static Streams s;
    return s;
}
}  // namespace

Random::Random(uint64_t seed) { reseed(seed); }

void Random::reseed(uint64_t seed) {
    uint64_t x = seed;
    for (auto& w : s_) w = splitmix(x);
}

uint64_t Random::nextU64() {
    uint64_t result = rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

// The top 53 bits fill a double's precision exactly, so the largest result is 1 - 2^-53 and never
// rounds up to 1.
double Random::value() { return double(nextU64() >> 11) * 0x1.0p-53; }

float Random::valueFloat() {
    return float(nextU64() >> 40) * 0x1.0p-24f;
}

int64_t Random::range(int64_t minInclusive, int64_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Subtracting as unsigned keeps the span right even when it exceeds int64_t. A span of 6 gives
    // a threshold of 4, so draws 0 to 3 are redrawn and the rest divide evenly into sixes.
    uint64_t span = uint64_t(maxExclusive) - uint64_t(minInclusive);
    // Rejecting the lowest 2^64 mod span draws keeps every value equally likely.
    uint64_t threshold = (0 - span) % span;
    uint64_t r;
    do r = nextU64();
    while (r < threshold);
    return int64_t(uint64_t(minInclusive) + r % span);
}

double Random::rangeFloat(double min, double max) { return min + (max - min) * value(); }

uint64_t Random::streamSeed(uint64_t master, std::string_view name) {
    uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a of the name
    for (unsigned char c : name) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    uint64_t x = master ^ h;
    return splitmix(x);
}

Random& Random::stream(std::string_view name) {
    auto& s = streams();
    s.ensureSeeded();
    auto it = s.byName.find(name);
    if (it == s.byName.end())
        it = s.byName.emplace(std::string(name), std::make_unique<Random>(streamSeed(s.master, name))).first;
    return *it->second;
}

void Random::setMasterSeed(uint64_t seed) {
    auto& s = streams();
    s.master = seed;
    s.seeded = true;
    // Streams are reseeded in place, so references handed out by stream() stay valid.
    for (auto& [name, r] : s.byName) r->reseed(streamSeed(seed, name));
}

uint64_t Random::streamsDigest() {
    auto& s = streams();
    uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 0x100000001b3ull;
        h ^= h >> 29;
    };
    mix(s.master);
    // The map is sorted by name, so the order of creation does not affect the digest, but a stream
    // that exists and was never drawn from still does.
    for (auto& [name, r] : s.byName) {
        for (unsigned char c : name) mix(c);
        for (uint64_t w : r->s_) mix(w);
    }
    return h;
}

uint64_t Random::masterSeed() {
    streams().ensureSeeded();
    return streams().master;
}

}  // namespace engine
