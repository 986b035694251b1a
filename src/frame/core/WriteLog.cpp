/*
 * Writes selected log lines to a text file named after the start time. LogStart stores the
 * switches, opens the file and hooks the engine log, whose lines then arrive in LogCallback; that
 * filters them by level and switch before writeEntry stamps, counts and flushes them. startFile
 * adds a minimum level and prunes old files, and close undoes the hook so that logging can start
 * again. The switches are static, while the file state belongs to the one console writer.
 */
#include "frame/core/WriteLog.h"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/platform/Paths.h"
#include "engine/core/ComponentRegistry.h"

ZORV_REGISTER_COMPONENT(logWriter)

namespace {
const char* kNotStarted = "请检测是否调用了Console.LogStart方法,或者关闭控制台Log写入与所有数据写入项";  // "check that LogStart was called, or turn off console log writing and every data-writing switch"

const char* typeName(engine::LogLevel l) {
    switch (l) {
        case engine::LogLevel::Warn: return "Warning";
        case engine::LogLevel::Error: return "Error";
        default: return "Log";
    }
}
}  // namespace

WriteLog& WriteLog::console() {
    static WriteLog* w = new WriteLog();  // lives as long as the log hook may call it
    return *w;
}

std::string WriteLog::nowText() {
    engine::LocalTime t = engine::Clock::current().local();
    // Hours 0 and 12 both show as 12: 0:05 is 12:05 AM and 13:05 is 1:05 PM.
    int h12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d/%d/%04d %d:%02d:%02d %s", t.month, t.day, t.year, h12, t.minute, t.second,
                  t.hour < 12 ? "AM" : "PM");
    return buf;
}

void WriteLog::LogStart(bool WarningDisplay, bool LogDisplay, bool AllDisplay, bool LogData) {
    // A second start is ignored, which keeps the first switches and avoids a second hook.
    if (FileWriter.is_open()) return;
    _WarningDisplay = WarningDisplay;
    _LogDisplay = LogDisplay;
    _AllDisplay = AllDisplay;
    _LogData = LogData;
    IsIDE = false;
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(engine::Paths::dataDir()) / "StreamingAssets" / "Log";
    std::error_code ec;
    fs::create_directories(dir, ec);
    NowTime = nowText();
    std::string name = NowTime;
    // Slashes would be read as folders, so "3:04:05 PM" and the date before it are joined with
    // underscores.
    for (char& c : name)
        if (c == ' ' || c == '/' || c == ':') c = '_';
    fileInfo_ = (dir / (name + "_Log.txt")).string();
    // Read and write, created when missing, appended to when it exists.
    FileWriter.open(fileInfo_, std::ios::in | std::ios::out | std::ios::app | std::ios::binary);
    if (!FileWriter.is_open()) {
        engine::Log::warn("log file cannot be opened: " + fileInfo_);
        return;
    }
    hookId_ = engine::Log::addHook([this](engine::LogLevel l, std::string_view m) { LogCallback(m, "", l); });
}

void WriteLog::startFile(engine::LogLevel level) {
    if (FileWriter.is_open()) return;
    // Warn turns on warnings alone, Info turns on both, and Error turns on neither, since errors
    // pass anyway.
    const bool warnings = level <= engine::LogLevel::Warn, logs = level <= engine::LogLevel::Info;
    LogStart(warnings, logs, false, true);
    // The switches treat Info and Debug alike; this level is what holds Debug back when Info is
    // asked for.
    minLevel_ = level;
    dropOldFiles();
}

void WriteLog::dropOldFiles() {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    for (const auto& entry : fs::directory_iterator(fs::path(fileInfo_).parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        // "_Log.txt" is 8 characters, so a longer name has something before the suffix.
        if (name.size() > 8 && name.ends_with("_Log.txt") && entry.path() != fs::path(fileInfo_))
            files.emplace_back(entry.last_write_time(ec), entry.path());
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // This run's file is one of the kept ones.
    for (size_t i = kKeptFiles - 1; i < files.size(); ++i) fs::remove(files[i].second, ec);
}

void WriteLog::writeEntry(std::string_view tag, std::string_view text) {
    if (written_ >= kMaxFileBytes) return;
    std::string line = nowText();
    line.append(" [").append(tag).append("] : ").append(text).append("\n");
    written_ += line.size();
    // The entry that reaches the limit is replaced by this notice; written_ stays at or above the
    // limit, so later entries return early.
    if (written_ >= kMaxFileBytes) line = nowText() + " [Warning][] : the log file is full; later lines are not kept\n";
    FileWriter << line;
    FileWriter.flush();
}

void WriteLog::LogCallback(std::string_view condition, std::string_view stackTrace, engine::LogLevel type) {
    if (!FileWriter.is_open() || type < minLevel_) return;
    bool write = _AllDisplay || type == engine::LogLevel::Error ||
                 (type == engine::LogLevel::Warn && _WarningDisplay) ||
                 ((type == engine::LogLevel::Info || type == engine::LogLevel::Debug) && _LogDisplay);
    if (!write) return;
    // writeEntry adds the outer brackets, so an error with no stack trace reads "[Error][] :
    // message".
    std::string tag = std::string(typeName(type)) + "][" + std::string(stackTrace);
    writeEntry(tag, condition);
}

void WriteLog::Log(const std::string& _log, const char* caller) {
    if (_LogDisplay || _AllDisplay) {
        engine::Log::info(kNotStarted);
        return;
    }
    WriteLog& w = console();
    // Both display switches are off here, so the hook drops this echo and the line is not written
    // twice.
    if (_LogData) engine::Log::info(_log);
    if (!w.FileWriter.is_open()) {
        engine::Log::info(kNotStarted);
        return;
    }
    w.writeEntry(caller, _log);
}

void WriteLog::close() {
    // Reset before the open check, so a level left by a startFile that could not open its file
    // does not carry over.
    minLevel_ = engine::LogLevel::Debug;
    written_ = 0;
    if (!FileWriter.is_open()) return;
    engine::Log::removeHook(hookId_);
    hookId_ = 0;
    FileWriter.close();
}

void logWriter::Start() { WriteLog::console().LogStart(false, false, false, true); }

// Closes the shared writer even when startFile had opened it and Start did nothing.
void logWriter::OnDestroy() { WriteLog::console().close(); }
