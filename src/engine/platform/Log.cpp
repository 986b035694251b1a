/*
 * Sends each message to one shared logger and then to the registered hooks. The state is built on
 * first use with a console sink that drops debug lines, while the logger itself lets them through
 * for the file sink that enableFile() can add. One mutex guards the logger, its sinks and the hook
 * table, and hooks run after it is released.
 */
#include "engine/platform/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <map>
#include <mutex>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> logger;
    std::map<int, Log::Hook> hooks;
    int nextHook = 1;

    LogState() {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        console->set_level(spdlog::level::info);
        logger = std::make_shared<spdlog::logger>("game", console);
        logger->set_level(spdlog::level::debug);
        logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        // Flushing from debug up keeps the last lines before a crash from being left in a buffer.
        logger->flush_on(spdlog::level::debug);
    }
};

LogState& state() {
    static LogState* s = new LogState();  // never destroyed: logging works during static teardown
    return *s;
}

spdlog::level::level_enum toSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warn: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}
}  // namespace

void Log::write(LogLevel level, std::string_view msg) {
    auto& s = state();
    // The hooks are called from a copy outside the lock, so a hook can itself log or call
    // addHook() and removeHook() without deadlocking. One removed meanwhile by another thread may
    // still get this message.
    std::map<int, Hook> hooks;
    {
        std::lock_guard lock(s.mutex);
        // The text goes in as an argument, so braces in it are not taken for format fields.
        s.logger->log(toSpd(level), "{}", msg);
        hooks = s.hooks;
    }
    for (auto& [id, hook] : hooks) hook(level, msg);
}

int Log::addHook(Hook hook) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    int id = s.nextHook++;
    s.hooks[id] = std::move(hook);
    return id;
}

void Log::removeHook(int id) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.hooks.erase(id);
}

void Log::setConsoleLevel(LogLevel level) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // The console is the front sink because the constructor puts it there and enableFile() appends
    // behind it.
    s.logger->sinks().front()->set_level(toSpd(level));
}

void Log::silenceConsole() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.logger->sinks().front()->set_level(spdlog::level::off);
}

bool Log::enableFile(const std::string& dir) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    try {
        auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(dir + "/game.log", 4 * 1024 * 1024, 3);
        file->set_level(spdlog::level::debug);
        s.logger->sinks().push_back(file);
        return true;
    } catch (const spdlog::spdlog_ex&) {
        return false;
    }
}

}  // namespace engine
