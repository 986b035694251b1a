#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Options of the game executable.
struct CommandLine {
    bool help = false;
    bool headless = false;
    long frames = -1;  // stop after this many frames; -1 runs until quit
    std::string screenshot;
    int width = 450;
    int height = 800;
    bool sizeGiven = false;
    std::string dataDir;
    std::optional<uint64_t> seed;
    std::string script;
    std::string error;  // non-empty when the arguments could not be read

    static CommandLine parse(const std::vector<std::string>& args);
    static std::string usage();
};
