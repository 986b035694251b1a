#pragma once
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/platform/Log.h"

// An optional log file under <data folder>/StreamingAssets/Log, named after the start
// time. Which lines reach it depends on the switches given to LogStart; errors are
// always written.
class WriteLog {
public:
    // The one writer.
    static WriteLog& console();

    void LogStart(bool WarningDisplay, bool LogDisplay, bool AllDisplay, bool LogData);
    // The desktop game's log: LogStart with the switches that let lines of `level` and
    // up through; only the newest kKeptFiles log files stay in the folder.
    void startFile(engine::LogLevel level);
    static constexpr int kKeptFiles = 5;
    // A file stops growing here (one last line says so).
    static constexpr std::uintmax_t kMaxFileBytes = 8u << 20;
    // A line from the caller, tagged with its function (the builtin works on every compiler
    // we build with, where std::source_location does not).
    static void Log(const std::string& _log, const char* caller = __builtin_FUNCTION());
    // The log hook: one entry per accepted line.
    void LogCallback(std::string_view condition, std::string_view stackTrace, engine::LogLevel type);
    void close();

    bool isOpen() const { return FileWriter.is_open(); }
    const std::string& fileInfo() const { return fileInfo_; }
    // "M/d/yyyy h:mm:ss AM" in local time.
    static std::string nowText();

    static inline bool _WarningDisplay = false;
    static inline bool _LogDisplay = false;
    static inline bool _AllDisplay = false;
    static inline bool _LogData = false;
    static inline bool IsIDE = false;

private:
    void writeEntry(std::string_view tag, std::string_view text);

    void dropOldFiles();

    std::fstream FileWriter;
    engine::LogLevel minLevel_ = engine::LogLevel::Debug;
    std::uintmax_t written_ = 0;
    std::string fileInfo_;
    std::string NowTime;
    int hookId_ = 0;
};

// Starts the log file on its first frame (only errors reach it); closes it when destroyed.
class logWriter : public engine::Component {
    ZORV_COMPONENT(logWriter)
public:
    void Start() override;
    void OnDestroy() override;
};
