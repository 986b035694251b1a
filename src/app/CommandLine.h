#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Options of the game executable.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool fullscreen = false;
    long frames = -1;  // stop after this many frames; -1 runs until quit
    std::string screenshot;
    int width = 450;
    int height = 800;
    bool sizeGiven = false;
    std::string dataDir;
    std::optional<uint64_t> seed;
    std::string script;
    // Developer entry: the timed level opens over the main screen once the game is up.
    bool timedLevel = false;
    // Session recordings: --record FILE writes this session to FILE; --replay FILE plays one
    // back; without either the session goes to the data folder's recordings/ unless
    // --no-recording (recordSessions is off for programs that build their own CommandLine).
    std::string record;
    std::string replay;
    bool recordSessions = false;
    // --bug-report OUT: bundle the data folder's save, backups, logs and last recording, and quit.
    std::string bugReport;
    // "debug", "info", "warn" or "error"; empty: warnings and errors on the console,
    // information and up in the log file.
    std::string logLevel;
    std::string error;  // non-empty when the arguments could not be read

    static CommandLine parse(const std::vector<std::string>& args);
    static std::string usage();
    // "zorvgun 0.1.0 (version code 24)".
    static std::string versionText();
};
