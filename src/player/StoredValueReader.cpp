/*
 * Turns stored values into checked ones: a read first asks whether the key exists, so absence
 * stays quiet, then tests kind, form or range, and goes through reportBad to the default when the
 * value as a whole fails. The list reads parse their default with the same range as the stored
 * text. Nothing is remembered between calls, so a bad value is logged again on the next read.
 */
#include "player/StoredValueReader.h"

#include <limits>

#include "engine/platform/Json.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"

using engine::BigInteger;

bool StoredValueReader::holdsInteger(std::string_view key) const {
    // getInt gives its fallback for anything that is not an integer: two different
    // fallbacks tell the kinds apart.
    constexpr int64_t lo = std::numeric_limits<int64_t>::min();
    constexpr int64_t hi = std::numeric_limits<int64_t>::max();
    // An integer equal to one of the fallbacks is still recognised: a stored lo comes back as lo
    // from both calls, while text gives lo and then hi.
    return store_.getInt(key, lo) == store_.getInt(key, hi);
}

std::string StoredValueReader::rawText(std::string_view key) const {
    std::string text = store_.getString(key);
    // Keeps a very long damaged value from flooding the log: 200 bytes and the dots are the most
    // that is returned.
    if (text.size() > 200) text = text.substr(0, 200) + "...";
    return text;
}

void StoredValueReader::reportBad(std::string_view key, std::string_view why) const {
    engine::Log::warn("stored value \"" + std::string(key) + "\" = \"" + rawText(key) + "\" " +
                      std::string(why) + "; using the default and leaving the stored value as it is");
}

// The default is not checked against the range, so a caller may pass one outside it to recognise a
// missing or bad value.
int64_t StoredValueReader::readInt(std::string_view key, int64_t def, int64_t min, int64_t max) const {
    if (!store_.has(key)) return def;
    if (!holdsInteger(key)) {
        reportBad(key, "is not an integer");
        return def;
    }
    const int64_t v = store_.getInt(key, def);
    if (v < min || v > max) {
        reportBad(key, "is out of range [" + std::to_string(min) + ", " + std::to_string(max) + "]");
        return def;
    }
    return v;
}

int StoredValueReader::readInt32(std::string_view key, int def, int min, int max) const {
    return static_cast<int>(readInt(key, def, min, max));
}

// The length test lets one character more than maxDigits through for a minus sign: at 200, "-" and
// 200 digits make 201 characters. A number of 201 digits without a sign passes that test as well
// and is caught by the digit count after parsing.
BigInteger StoredValueReader::readBig(std::string_view key, std::string_view def, bool allowNegative,
                                     size_t maxDigits) const {
    const BigInteger fallback = BigInteger::parse(def).value_or(BigInteger(0));
    if (!store_.has(key)) return fallback;
    const std::string text = store_.getString(key);
    // Checked before parsing: a huge text is never turned into a number.
    if (text.size() > maxDigits + 1) {
        reportBad(key, "has more than " + std::to_string(maxDigits) + " digits");
        return fallback;
    }
    auto v = BigInteger::parse(text);
    if (!v) {
        reportBad(key, "is not a decimal number");
        return fallback;
    }
    if (v->abs().toString().size() > maxDigits) {
        reportBad(key, "has more than " + std::to_string(maxDigits) + " digits");
        return fallback;
    }
    if (!allowNegative && v->sign() < 0) {
        reportBad(key, "is negative");
        return fallback;
    }
    return *v;
}

// All or nothing: one element of the wrong kind or range refuses the list, while "[]" is valid and
// gives an empty list. The range is tested on 64 bits, before the cast to int could change the
// value.
std::optional<std::vector<int>> StoredValueReader::parseIntArray(std::string_view text, int min, int max) {
    auto doc = engine::Json::parseUnordered(text);
    if (!doc || !doc->is_array()) return std::nullopt;
    std::vector<int> out;
    out.reserve(doc->size());
    for (const auto& e : *doc) {
        if (!e.is_number_integer()) return std::nullopt;
        const int64_t v = engine::Json::toInt(e);
        if (v < min || v > max) return std::nullopt;
        out.push_back(static_cast<int>(v));
    }
    return out;
}

std::vector<int> StoredValueReader::readIntArray(std::string_view key, std::string_view def, int min,
                                                 int max) const {
    const std::vector<int> fallback = parseIntArray(def, min, max).value_or(std::vector<int>{});
    if (!store_.has(key)) return fallback;
    if (holdsInteger(key)) {
        reportBad(key, "is not a JSON array");
        return fallback;
    }
    auto v = parseIntArray(store_.getString(key), min, max);
    if (!v) {
        reportBad(key, "is not a JSON array of integers in [" + std::to_string(min) + ", " +
                           std::to_string(max) + "]");
        return fallback;
    }
    return *v;
}

std::string StoredValueReader::readText(std::string_view key, std::string_view def,
                                        const std::function<bool(std::string_view)>& valid) const {
    if (!store_.has(key)) return std::string(def);
    std::string v = store_.getString(key);
    // A key holding an integer is refused even if its digits would pass valid; an empty valid
    // accepts any text.
    if (holdsInteger(key) || (valid && !valid(v))) {
        reportBad(key, "is not in the expected form");
        return std::string(def);
    }
    return v;
}

// Checks the form and not the calendar: "2001-02-31" passes, "2001-13-01" does not. The length
// test comes first because the fixed positions are read without further bounds checks.
bool StoredValueReader::isDateText(std::string_view t) {
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return false;
    for (size_t i = 0; i < t.size(); ++i)
        if (i != 4 && i != 7 && (t[i] < '0' || t[i] > '9')) return false;
    const int month = (t[5] - '0') * 10 + (t[6] - '0');
    const int day = (t[8] - '0') * 10 + (t[9] - '0');
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// A bad element is replaced and not dropped, so the others keep their positions: with a range of 0
// to 10 and bad = 0, [3,"x",5] gives [3,0,5] and the log names entry 1. The value of bad is not
// range-checked.
std::vector<int> StoredValueReader::readIntArrayKeepingGood(std::string_view key, std::string_view def, int min,
                                                            int max, int bad) const {
    const std::vector<int> fallback = parseIntArray(def, min, max).value_or(std::vector<int>{});
    if (!store_.has(key)) return fallback;
    auto doc = holdsInteger(key) ? std::nullopt : engine::Json::parseUnordered(store_.getString(key));
    if (!doc || !doc->is_array()) {
        reportBad(key, "is not a JSON array");
        return fallback;
    }
    std::vector<int> out;
    out.reserve(doc->size());
    std::string cleared;
    for (const auto& e : *doc) {
        const bool good = e.is_number_integer() && engine::Json::toInt(e) >= min && engine::Json::toInt(e) <= max;
        if (!good) cleared += (cleared.empty() ? "" : ", ") + std::to_string(out.size());
        out.push_back(good ? static_cast<int>(engine::Json::toInt(e)) : bad);
    }
    if (!cleared.empty())
        engine::Log::warn("stored value \"" + std::string(key) + "\" = \"" + rawText(key) + "\": entries " + cleared +
                          " are not integers in [" + std::to_string(min) + ", " + std::to_string(max) +
                          "]; they are cleared and the others kept");
    return out;
}
