#pragma once
#include <string>

// What a recording notes about the program that made it, so a replay on another one can
// say so instead of drifting.
class BuildStamp {
public:
    // The linker's build id of this program (hex), or "unknown".
    static std::string buildId();
    // A fingerprint of the packaged content under `assetsDir` (every file but the sounds,
    // which do not steer play), by relative path and bytes; computed once per folder.
    static std::string contentHash(const std::string& assetsDir);
};
