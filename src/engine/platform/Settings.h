#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Values that must not live in the code: keys, ad unit ids, hosts and limits.
// Read from settings.json in the data folder (a flat object of strings or numbers)
// and from the environment as ZORV_<NAME> (upper case), which wins over the file.
// Values are never logged; only the names of settings that were read.
class Settings {
public:
    static constexpr const char* kAttributionKey = "attribution_key";
    static constexpr const char* kAdAppKey = "ad_app_key";
    static constexpr const char* kAdRewardedUnit = "ad_rewarded_unit";
    static constexpr const char* kAdInterstitialUnit = "ad_interstitial_unit";
    static constexpr const char* kRemoteConfigHost = "remote_config_host";
    static constexpr const char* kHttpTimeoutSeconds = "http_timeout_seconds";  // default 10
    static constexpr const char* kHttpBodyLimitBytes = "http_body_limit_bytes";  // default 1 MiB
    static constexpr const char* kHttpCaBundle = "http_ca_bundle";  // PEM file; default the system's store
    static constexpr int64_t kDefaultHttpTimeoutSeconds = 10;
    static constexpr int64_t kDefaultHttpBodyLimitBytes = 1024 * 1024;

    // The game's settings, loaded from Paths::dataDir() on first use.
    static Settings& global();

    // Replaces the file values with those of <dir>/settings.json (none if it is missing).
    // Returns false when the file exists but cannot be read as a JSON object.
    bool loadFile(const std::string& path);
    bool loadFromDir(const std::string& dir) { return loadFile(dir + "/settings.json"); }
    // A value set in code wins over file and environment (tests).
    void set(std::string name, std::string value) { overrides_[std::move(name)] = std::move(value); }
    void clear();

    std::optional<std::string> get(std::string_view name) const;
    std::string getString(std::string_view name, std::string_view fallback = "") const;
    // A value that is not a whole number gives the fallback.
    int64_t getInt(std::string_view name, int64_t fallback) const;

    static std::string envName(std::string_view name);

private:
    std::map<std::string, std::string, std::less<>> file_;
    std::map<std::string, std::string, std::less<>> overrides_;
};

}  // namespace engine
