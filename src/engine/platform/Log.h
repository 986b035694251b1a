#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warn, Error };

// The engine's log: console always, a rotating file when enabled, and hooks
// that see every line (the game's log writer, tests).
class Log {
public:
    using Hook = std::function<void(LogLevel, std::string_view)>;

    static void debug(std::string_view msg) { write(LogLevel::Debug, msg); }
    static void info(std::string_view msg) { write(LogLevel::Info, msg); }
    static void warn(std::string_view msg) { write(LogLevel::Warn, msg); }
    static void error(std::string_view msg) { write(LogLevel::Error, msg); }
    static void write(LogLevel level, std::string_view msg);

    // Returns an id for removeHook.
    static int addHook(Hook hook);
    static void removeHook(int id);

    static void setConsoleLevel(LogLevel level);
    // Nothing on the console at all (fuzzing, tools that print their own output); hooks still see every line.
    static void silenceConsole();
    // Starts writing to <dir>/game.log, rotating at a few MiB. Returns false on failure.
    static bool enableFile(const std::string& dir);
};

}  // namespace engine
