#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Readers over nlohmann/json for game data. Objects that the game walks in file
// order use ordered_json; every reader works on both kinds.
//
// Readers never throw: a missing key, a null, or a value of the wrong kind gives
// 0, 0.0, false, "" or an empty list/object. Numbers convert both ways: an int
// reader truncates a float toward zero (saturating at the int64 range, NaN -> 0),
// a float reader accepts integers.
class Json {
public:
    using Ordered = nlohmann::ordered_json;

    // Deepest nesting of arrays and objects accepted from text. The library's serializer
    // and comparisons recurse once per level, so a document nested thousands deep would
    // exhaust the stack long after it was parsed; such text is refused up front.
    static constexpr int kMaxDepth = 64;
    // Whether the arrays and objects in the text nest deeper than maxDepth (strings are
    // skipped, so brackets inside them do not count). Linear, no recursion.
    static bool nestedDeeperThan(std::string_view text, int maxDepth);

    // nullopt instead of an exception for text that is not JSON or nests deeper than
    // kMaxDepth.
    static std::optional<Ordered> parse(std::string_view text);
    static std::optional<nlohmann::json> parseUnordered(std::string_view text);
    // nullopt when the file cannot be read or is not JSON.
    static std::optional<Ordered> readFile(const std::string& path);

    template <class J>
    static int64_t toInt(const J& v) {
        if (v.is_number_integer()) {
            if (v.is_number_unsigned()) {
                auto u = v.template get<uint64_t>();
                return u > uint64_t(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                          : int64_t(u);
            }
            return v.template get<int64_t>();
        }
        if (v.is_number_float()) {
            double d = v.template get<double>();
            if (std::isnan(d)) return 0;
            if (d >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
            if (d <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
            return int64_t(d);
        }
        if (v.is_boolean()) return v.template get<bool>() ? 1 : 0;
        return 0;
    }
    template <class J>
    static double toFloat(const J& v) {
        if (v.is_number()) return v.template get<double>();
        if (v.is_boolean()) return v.template get<bool>() ? 1.0 : 0.0;
        return 0.0;
    }

    template <class J>
    static const J* find(const J& obj, std::string_view key) {
        if (!obj.is_object()) return nullptr;
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }
    template <class J>
    static bool has(const J& obj, std::string_view key) {
        return find(obj, key) != nullptr;
    }
    template <class J>
    static int64_t getInt(const J& obj, std::string_view key) {
        const J* v = find(obj, key);
        return v ? toInt(*v) : 0;
    }
    template <class J>
    static double getFloat(const J& obj, std::string_view key) {
        const J* v = find(obj, key);
        return v ? toFloat(*v) : 0.0;
    }
    template <class J>
    static bool getBool(const J& obj, std::string_view key) {
        const J* v = find(obj, key);
        if (!v) return false;
        if (v->is_boolean()) return v->template get<bool>();
        return v->is_number() && toFloat(*v) != 0.0;
    }
    // Strings as they are; anything else gives "".
    template <class J>
    static std::string getString(const J& obj, std::string_view key) {
        const J* v = find(obj, key);
        return v && v->is_string() ? v->template get<std::string>() : std::string();
    }
    // An array, or an empty one.
    template <class J>
    static const J& getArray(const J& obj, std::string_view key) {
        const J* v = find(obj, key);
        return v && v->is_array() ? *v : emptyArray<J>();
    }
    // An object, or an empty one.
    template <class J>
    static const J& getObject(const J& obj, std::string_view key) {
        const J* v = find(obj, key);
        return v && v->is_object() ? *v : emptyObject<J>();
    }

private:
    template <class J>
    static const J& emptyArray() {
        static const J empty = J::array();
        return empty;
    }
    template <class J>
    static const J& emptyObject() {
        static const J empty = J::object();
        return empty;
    }
};

}  // namespace engine
