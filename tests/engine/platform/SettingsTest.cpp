/*
 * Loads a settings file from a temporary folder and checks which source wins when a key has
 * several. An environment variable goes before the file, a value set in code serves a key neither
 * has, and the caller's default comes last. A log hook gathers what is logged meanwhile, to show
 * that file values stay out of it.
 */
#include "engine/platform/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Log.h"

using engine::Settings;

namespace {

TEST(SettingsTest, ReadsTheFileLetsTheEnvironmentWinAndNeverLogsValues) {
    // The process id keeps test runs at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("zorv-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream((dir / "settings.json").string())
        << R"({"attribution_key": "secret-attr-1234", "remote_config_host": "cfg.example.test",
               "http_timeout_seconds": 4, "http_body_limit_bytes": "oops", "nested": {"x": 1}})";

    std::vector<std::string> lines;
    // Added before loading so that the load's own lines are caught.
    int hook = engine::Log::addHook([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    Settings s;
    EXPECT_TRUE(s.loadFromDir(dir.string()));
    ::setenv("ZORV_REMOTE_CONFIG_HOST", "env.example.test", 1);
    EXPECT_EQ(s.getString(Settings::kAttributionKey), "secret-attr-1234");
    EXPECT_EQ(s.getString(Settings::kRemoteConfigHost), "env.example.test");
    EXPECT_EQ(s.getInt(Settings::kHttpTimeoutSeconds, Settings::kDefaultHttpTimeoutSeconds), 4);
    // The file holds text where a number is wanted, so the default is returned.
    EXPECT_EQ(s.getInt(Settings::kHttpBodyLimitBytes, Settings::kDefaultHttpBodyLimitBytes), 1024 * 1024);
    EXPECT_FALSE(s.get("nested"));
    EXPECT_FALSE(s.get(Settings::kAdAppKey));
    EXPECT_EQ(s.getString(Settings::kAdAppKey, "none"), "none");
    s.set(Settings::kAdAppKey, "code");
    EXPECT_EQ(s.getString(Settings::kAdAppKey), "code");
    ::unsetenv("ZORV_REMOTE_CONFIG_HOST");
    // With the variable gone the file's value shows again: the environment is consulted at lookup,
    // not copied at load.
    EXPECT_EQ(s.getString(Settings::kRemoteConfigHost), "cfg.example.test");
    engine::Log::removeHook(hook);

    // Without this, an empty log would pass the loop below.
    ASSERT_FALSE(lines.empty());
    for (auto& line : lines) {
        EXPECT_EQ(line.find("secret-attr"), std::string::npos) << line;
        EXPECT_EQ(line.find("cfg.example"), std::string::npos) << line;
    }
    EXPECT_EQ(Settings::envName("ad_app_key"), "ZORV_AD_APP_KEY");

    // Valid JSON but not an object: loading fails and the earlier values are dropped. A folder
    // without the file still counts as loaded.
    std::ofstream((dir / "settings.json").string()) << "[1, 2]";
    EXPECT_FALSE(s.loadFromDir(dir.string()));
    EXPECT_FALSE(s.get(Settings::kAttributionKey));
    EXPECT_TRUE(s.loadFromDir((dir / "nowhere").string()));
    std::filesystem::remove_all(dir);
}

}  // namespace
