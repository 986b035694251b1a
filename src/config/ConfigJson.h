#pragma once
#include <string_view>
#include <vector>

#include "engine/platform/Json.h"

// Field readers shared by the level content records: a missing key or a wrong kind
// reads as 0, "" or an empty list.
namespace ConfigJson {
using Node = engine::Json::Ordered;

inline int getInt(const Node& o, std::string_view key) { return int(engine::Json::getInt(o, key)); }
inline float getFloat(const Node& o, std::string_view key) { return float(engine::Json::getFloat(o, key)); }
inline std::vector<int> getIntList(const Node& o, std::string_view key) {
    std::vector<int> out;
    for (const auto& v : engine::Json::getArray(o, key)) out.push_back(int(engine::Json::toInt(v)));
    return out;
}
inline std::vector<float> getFloatList(const Node& o, std::string_view key) {
    std::vector<float> out;
    for (const auto& v : engine::Json::getArray(o, key)) out.push_back(float(engine::Json::toFloat(v)));
    return out;
}
}  // namespace ConfigJson
