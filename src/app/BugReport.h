#pragma once
#include <string>
#include <vector>

// `--bug-report OUT`: one archive a player can attach to a report. It is a ustar tar
// (TarWriter) with everything under one folder, zorvgun-bug-report/:
//
//   README.txt                     what is inside, the game's version and build, how to replay
//   prefs.db, prefs.db-wal         the save (the -wal file holds its latest changes)
//   prefs.db.damaged-*             saves the game found damaged and kept aside
//   backups/prefs-*.db             the save's backups
//   StreamingAssets/Log/*          the logs of the last runs
//   recordings/session-*.zrec      the last sessions' recordings (./play --replay FILE)
//
// Only regular files of the data folder go in (no links followed, nothing from outside it),
// under their own relative names when every part of the name is plain (letters, digits,
// '.', '-', '_'); anything else is left out and listed in README.txt as left out.
// settings.json stays out: it can hold keys and passwords.
class BugReport {
public:
    struct Result {
        bool ok = false;
        std::vector<std::string> added;   // names inside the archive's folder
        std::vector<std::string> skipped;  // relative names left out, with why
        std::string error;
    };
    static constexpr const char* kFolder = "zorvgun-bug-report";

    static Result write(const std::string& dataDir, const std::string& outPath);
    // A relative name whose every part is plain.
    static bool safeName(const std::string& relative);
};
