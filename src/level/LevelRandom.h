#pragma once
#include <cstdint>
#include <vector>

#include "engine/platform/Random.h"

// The shooting level's own random stream (seeded with the game), for its picks.
namespace LevelRandom {
inline engine::Random& stream() { return engine::Random::stream("NewLevel"); }
// Uniform in [0, n); 0 for n <= 0.
inline int64_t index(int64_t n) { return n > 0 ? stream().range(0, n) : 0; }
// Uniform fraction in [0, 1].
inline float fraction() { return stream().valueFloat(); }
template <class T>
const T& pick(const std::vector<T>& list) {
    return list[size_t(index(int64_t(list.size())))];
}
}  // namespace LevelRandom
