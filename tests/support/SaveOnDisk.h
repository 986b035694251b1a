#pragma once
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace testsupport {

// A stored value as a killed game would leave it: the save's files are copied as they
// stand on disk (the running game keeps its store locked) and read from the copy.
// "<none>" when the key is not stored.
inline std::string storedOnDisk(const std::string& dataDir, const std::string& key) {
    namespace fs = std::filesystem;
    const fs::path copy = fs::path(dataDir) / "on-disk-copy";
    std::error_code ec;
    fs::remove_all(copy, ec);
    fs::create_directories(copy);
    for (const char* ext : {"", "-wal"}) {
        const fs::path from = fs::path(dataDir) / (std::string("prefs.db") + ext);
        if (fs::exists(from)) fs::copy_file(from, copy / from.filename());
    }
    std::string out = "<none>";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((copy / "prefs.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW)
                if (const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) out = v;
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    fs::remove_all(copy, ec);
    return out;
}

}  // namespace testsupport
