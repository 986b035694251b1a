/*
 * Appends each engine log message to a list through a hook, so that tests can count exact lines or
 * search for parts.
 */
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/Log.h"

// Collects every log line while alive.
class LogCapture {
public:
    LogCapture() {
        id_ = engine::Log::addHook([this](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    }
    ~LogCapture() { engine::Log::removeHook(id_); }
    // The hook captures this, so a copy would share the id and remove the same hook twice.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
    bool contains(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    std::vector<std::string> lines;

private:
    int id_ = 0;
};
