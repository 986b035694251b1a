#pragma once
#include <cstdint>
#include <string>

namespace engine {

class KeyValueStore;

// Fingerprints of the state a replay must reproduce, part by part, so a mismatch can say
// which part went astray: the saved values, the scene (every object's name, active flag,
// components, and local placement, bit for bit), the random streams, and the clock and
// game time. Two runs of the same build fed the same inputs agree on all four.
struct StateDigest {
    uint32_t save = 0;
    uint32_t scene = 0;
    uint32_t random = 0;
    uint32_t time = 0;

    static StateDigest of(const KeyValueStore& store);
    // Only the saved values (the part that can be compared after the game is gone).
    static uint32_t ofSave(const KeyValueStore& store);

    bool operator==(const StateDigest&) const = default;
    // "save, scene" for the parts that differ from `other`; empty when none do.
    std::string differences(const StateDigest& other) const;
    // Eight hex digits a part, in the order above.
    std::string hex(int part) const;
    static bool parseHex(const std::string& text, uint32_t& out);
};

}  // namespace engine
