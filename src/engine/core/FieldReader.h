#pragma once
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/Color.h"

namespace engine {

// What a component reads its prefab fields from (Component::readFields):
//   r.get("color", color_); r.get("radius", radius_); r.get("onClick", onClick_);
// get() leaves the value untouched when the key is absent and fails the prefab
// (with a log line naming the file and the field's path) when the value has the
// wrong type. Numbers: int and float accept any JSON number; vectors take
// [x, y(, z, w)] arrays (vec3 also accepts [x, y], z = 0); Color takes
// "#rrggbb(aa)" or [r, g, b(, a)] in 0..1.
class FieldReader {
public:
    struct Context {
        std::string file;  // "UI/SpeedUpPage.json"
        bool failed = false;
    };

    FieldReader(const nlohmann::json& object, Context& ctx, std::string path)
        : json_(object), ctx_(ctx), path_(std::move(path)) {}

    const nlohmann::json& json() const { return json_; }
    bool has(std::string_view key) const;
    // The raw value (null pointer when absent); marks the key as read.
    const nlohmann::json* raw(std::string_view key) const;

    bool get(std::string_view key, bool& out) const;
    bool get(std::string_view key, int& out) const;
    bool get(std::string_view key, float& out) const;
    bool get(std::string_view key, double& out) const;
    bool get(std::string_view key, std::string& out) const;
    bool get(std::string_view key, glm::vec2& out) const;
    bool get(std::string_view key, glm::vec3& out) const;
    bool get(std::string_view key, glm::vec4& out) const;
    bool get(std::string_view key, Color& out) const;
    bool get(std::string_view key, std::vector<std::string>& out) const;
    bool get(std::string_view key, std::vector<float>& out) const;
    bool get(std::string_view key, std::vector<int>& out) const;

    // Logs "prefab <file> <path>[/key]: message" and fails the prefab.
    void fail(std::string_view message) const;
    void fail(std::string_view key, std::string_view message) const;
    bool failed() const { return ctx_.failed; }
    const std::string& path() const { return path_; }
    const std::string& file() const { return ctx_.file; }

    // Keys present but never read (besides "type" and "refs").
    std::vector<std::string> unreadKeys() const;

    // Shared parsing for the prefab builder.
    static bool toVec(const nlohmann::json& j, int minN, int maxN, float* out);
    static bool toColor(const nlohmann::json& j, Color& out);

private:
    const nlohmann::json* lookup(std::string_view key) const;
    const nlohmann::json& json_;
    Context& ctx_;
    std::string path_;
    mutable std::set<std::string, std::less<>> read_;
};

}  // namespace engine
