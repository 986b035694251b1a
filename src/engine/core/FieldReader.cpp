/*
 * Reads typed values out of one JSON object of a prefab and keeps track of which keys were asked
 * for. Each get() finds its key through lookup(), checks the JSON type, and writes the output only
 * once the whole value has proved valid. A wrong type goes to fail(), which logs the place and
 * sets the failed flag in the shared Context, so reading can go on and report further errors.
 * After the reads, unreadKeys() lists what nobody asked for.
 */
#include "engine/core/FieldReader.h"

#include "engine/platform/Log.h"

namespace engine {

// Records the key as read as soon as it is found, before its type is checked, so a badly typed
// field is not reported as unread too. A JSON value that is not an object acts as if it had no
// keys.
const nlohmann::json* FieldReader::lookup(std::string_view key) const {
    if (!json_.is_object()) return nullptr;
    auto it = json_.find(key);
    if (it == json_.end()) return nullptr;
    read_.emplace(key);
    return &*it;
}

// Does not mark the key as read, unlike raw() and get().
bool FieldReader::has(std::string_view key) const { return json_.is_object() && json_.contains(key); }

const nlohmann::json* FieldReader::raw(std::string_view key) const { return lookup(key); }

void FieldReader::fail(std::string_view message) const {
    ctx_.failed = true;
    // The root has an empty path and is shown as "/". In the overload with a key, the root's
    // "color" field comes out as "/color".
    Log::error("prefab " + ctx_.file + " " + (path_.empty() ? "/" : path_) + ": " + std::string(message));
}

void FieldReader::fail(std::string_view key, std::string_view message) const {
    ctx_.failed = true;
    Log::error("prefab " + ctx_.file + " " + path_ + "/" + std::string(key) + ": " + std::string(message));
}

bool FieldReader::get(std::string_view key, bool& out) const {
    const auto* j = lookup(key);
    if (!j) return false;
    // The comma expression logs the failure and then yields false, so a false result means either
    // absent or invalid; failed() tells them apart.
    if (!j->is_boolean()) return fail(key, "expected true or false"), false;
    out = j->get<bool>();
    return true;
}

bool FieldReader::get(std::string_view key, int& out) const {
    const auto* j = lookup(key);
    if (!j) return false;
    if (!j->is_number()) return fail(key, "expected a number"), false;
    // Fractions are cut off toward zero: 2.9 gives 2 and -2.9 gives -2.
    out = j->is_number_float() ? static_cast<int>(j->get<double>()) : j->get<int>();
    return true;
}

bool FieldReader::get(std::string_view key, float& out) const {
    const auto* j = lookup(key);
    if (!j) return false;
    if (!j->is_number()) return fail(key, "expected a number"), false;
    out = j->get<float>();
    return true;
}

bool FieldReader::get(std::string_view key, double& out) const {
    const auto* j = lookup(key);
    if (!j) return false;
    if (!j->is_number()) return fail(key, "expected a number"), false;
    out = j->get<double>();
    return true;
}

bool FieldReader::get(std::string_view key, std::string& out) const {
    const auto* j = lookup(key);
    if (!j) return false;
    if (!j->is_string()) return fail(key, "expected a string"), false;
    out = j->get<std::string>();
    return true;
}

// The caller's buffer must hold maxN floats. Entries past the array's length keep what the caller
// put there, which is how defaults work. A bad element may leave the buffer half written, so
// callers pass a local one.
bool FieldReader::toVec(const nlohmann::json& j, int minN, int maxN, float* out) {
    if (!j.is_array() || static_cast<int>(j.size()) < minN || static_cast<int>(j.size()) > maxN) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

bool FieldReader::get(std::string_view key, glm::vec2& out) const {
    const auto* j = lookup(key);
    if (!j) return false;
    float v[2];
    if (!toVec(*j, 2, 2, v)) return fail(key, "expected [x, y]"), false;
    out = {v[0], v[1]};
    return true;
}

bool FieldReader::get(std::string_view key, glm::vec3& out) const {
    const auto* j = lookup(key);
    if (!j) return false;
    // The zeros matter for a two-element array: [3, 4] gives (3, 4, 0).
    float v[3] = {0, 0, 0};
    if (!toVec(*j, 2, 3, v)) return fail(key, "expected [x, y, z]"), false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool FieldReader::get(std::string_view key, glm::vec4& out) const {
    const auto* j = lookup(key);
    if (!j) return false;
    float v[4];
    if (!toVec(*j, 4, 4, v)) return fail(key, "expected [x, y, z, w]"), false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool FieldReader::toColor(const nlohmann::json& j, Color& out) {
    if (j.is_string()) {
        auto c = Color::fromHex(j.get<std::string>());
        if (!c) return false;
        out = *c;
        return true;
    }
    // Alpha starts at 1, so [1, 0, 0] is opaque red.
    float v[4] = {0, 0, 0, 1};
    if (!toVec(j, 3, 4, v)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool FieldReader::get(std::string_view key, Color& out) const {
    const auto* j = lookup(key);
    if (!j) return false;
    if (!toColor(*j, out)) return fail(key, "expected a colour \"#rrggbb\" or \"#rrggbbaa\""), false;
    return true;
}

bool FieldReader::get(std::string_view key, std::vector<std::string>& out) const {
    const auto* j = lookup(key);
    if (!j) return false;
    if (!j->is_array()) return fail(key, "expected an array of strings"), false;
    // Filled separately and moved over at the end, so a bad element halfway leaves the caller's
    // list as it was.
    std::vector<std::string> v;
    for (auto& e : *j) {
        if (!e.is_string()) return fail(key, "expected an array of strings"), false;
        v.push_back(e.get<std::string>());
    }
    out = std::move(v);
    return true;
}

bool FieldReader::get(std::string_view key, std::vector<float>& out) const {
    const auto* j = lookup(key);
    if (!j) return false;
    if (!j->is_array()) return fail(key, "expected an array of numbers"), false;
    std::vector<float> v;
    for (auto& e : *j) {
        if (!e.is_number()) return fail(key, "expected an array of numbers"), false;
        v.push_back(e.get<float>());
    }
    out = std::move(v);
    return true;
}

bool FieldReader::get(std::string_view key, std::vector<int>& out) const {
    const auto* j = lookup(key);
    if (!j) return false;
    if (!j->is_array()) return fail(key, "expected an array of numbers"), false;
    std::vector<int> v;
    for (auto& e : *j) {
        if (!e.is_number()) return fail(key, "expected an array of numbers"), false;
        // Truncates fractions just as the single int overload does.
        v.push_back(e.is_number_float() ? static_cast<int>(e.get<double>()) : e.get<int>());
    }
    out = std::move(v);
    return true;
}

std::vector<std::string> FieldReader::unreadKeys() const {
    std::vector<std::string> out;
    if (!json_.is_object()) return out;
    for (auto it = json_.begin(); it != json_.end(); ++it) {
        // These two keys are left out of the report whether or not they were read through this
        // reader.
        if (it.key() == "type" || it.key() == "refs") continue;
        if (!read_.count(it.key())) out.push_back(it.key());
    }
    return out;
}

}  // namespace engine
