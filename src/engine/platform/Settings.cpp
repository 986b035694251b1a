/*
 * Looks up named text values in three layers: values set in code, then the environment, then a
 * JSON file. Loading replaces the file layer alone, so overrides outlive a reload, while the
 * environment is read afresh at each lookup. The typed getters go through get() and so share its
 * order.
 */
#include "engine/platform/Settings.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace engine {

Settings& Settings::global() {
    // Made and loaded once on the first call and never deleted, so code that runs during exit can
    // still use it.
    static Settings* s = [] {
        auto* settings = new Settings();
        settings->loadFromDir(Paths::dataDir());
        return settings;
    }();
    return *s;
}

void Settings::clear() {
    file_.clear();
    overrides_.clear();
}

bool Settings::loadFile(const std::string& path) {
    file_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;
    auto doc = Json::readFile(path);
    if (!doc || !doc->is_object()) {
        Log::warn("settings: " + path + " is not a JSON object; using defaults");
        return false;
    }
    std::string names;
    for (auto& [name, value] : doc->items()) {
        // Text is kept without quotes; numbers and booleans keep their JSON spelling (10 gives
        // "10"). Nulls, arrays and nested objects are skipped.
        if (value.is_string()) file_[name] = value.get<std::string>();
        else if (value.is_number() || value.is_boolean()) file_[name] = value.dump();
        else continue;
        names += (names.empty() ? "" : ", ") + name;
    }
    Log::info("settings: read " + (names.empty() ? std::string("nothing") : names) + " from " + path);
    return true;
}

std::string Settings::envName(std::string_view name) {
    std::string env = "ZORV_";
    for (char c : name) env += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    return env;
}

std::optional<std::string> Settings::get(std::string_view name) const {
    if (auto it = overrides_.find(name); it != overrides_.end()) return it->second;
    // An empty variable counts as unset, so the file is asked next.
    if (const char* env = std::getenv(envName(name).c_str()); env && *env) return std::string(env);
    if (auto it = file_.find(name); it != file_.end()) return it->second;
    return std::nullopt;
}

std::string Settings::getString(std::string_view name, std::string_view fallback) const {
    auto v = get(name);
    return v ? *v : std::string(fallback);
}

int64_t Settings::getInt(std::string_view name, int64_t fallback) const {
    auto v = get(name);
    if (!v) return fallback;
    int64_t out = 0;
    auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
    // The whole text must parse: "10s" stops at the s and gives the fallback, as does a number too
    // large for 64 bits.
    if (ec != std::errc() || ptr != v->data() + v->size()) {
        Log::warn("settings: " + std::string(name) + " is not a whole number; using the default");
        return fallback;
    }
    return out;
}

}  // namespace engine
