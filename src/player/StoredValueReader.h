#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/BigInteger.h"

namespace engine {
class KeyValueStore;
}

// Reads saved values and checks them against what the game writes. A value that is
// absent gives the default quietly; a value that is there but not what the game writes
// (text where a number belongs, a number out of range, a list that is not a JSON array
// of integers) gives the default with a log line naming the key and the stored value.
// Nothing here writes: a bad value stays in the store until the game next changes it.
class StoredValueReader {
  public:
    explicit StoredValueReader(const engine::KeyValueStore& store) : store_(store) {}

    // An integer key holding an integer in [min, max].
    int64_t readInt(std::string_view key, int64_t def, int64_t min, int64_t max) const;
    int readInt32(std::string_view key, int def, int min, int max) const;
    // A flag key holding 0 or 1.
    int readFlag(std::string_view key, int def) const { return readInt32(key, def, 0, 1); }
    // A big integer stored as decimal text (an integer value is accepted as the same number),
    // of at most maxDigits digits: play never gets near that many, and a value beyond it would
    // cost every sum and every money text, so it is damage like any other.
    static constexpr size_t kMaxBigDigits = 200;
    engine::BigInteger readBig(std::string_view key, std::string_view def, bool allowNegative,
                               size_t maxDigits = kMaxBigDigits) const;
    // A JSON array of integers where an element out of [min, max] becomes `bad` (a board
    // keeps its good seats); the whole array is refused only when it is not one.
    std::vector<int> readIntArrayKeepingGood(std::string_view key, std::string_view def, int min, int max,
                                             int bad) const;
    // A JSON array of integers, each in [min, max].
    std::vector<int> readIntArray(std::string_view key, std::string_view def, int min, int max) const;
    // A text key whose text passes `valid`.
    std::string readText(std::string_view key, std::string_view def,
                         const std::function<bool(std::string_view)>& valid) const;

    // Whether the key holds an integer (not text).
    bool holdsInteger(std::string_view key) const;
    // The stored value as text, for log lines.
    std::string rawText(std::string_view key) const;

    // Parsers of the stored forms, shared with tests and tools.
    static std::optional<std::vector<int>> parseIntArray(std::string_view text, int min, int max);
    static bool isDateText(std::string_view text);

  private:
    void reportBad(std::string_view key, std::string_view why) const;

    const engine::KeyValueStore& store_;
};
