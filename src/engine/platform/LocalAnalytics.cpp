/*
 * Appends analytics events and user property changes as rows to a local SQLite database, logging
 * each one as well. If the database cannot be opened or prepared, db_ stays null and calls still
 * log but store nothing. Writers turn their values into JSON text and pass through run(), which
 * stamps the time. No current value of a user property is kept: each change is a row, and
 * userProperty() replays the rows of one name.
 */
#include "engine/platform/LocalAnalytics.h"

#include <sqlite3.h>

#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace engine {

namespace {

// Runs on each open, so it must leave existing tables alone. The growing id gives the replay
// order; time could repeat or step back with the clock.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT, time INTEGER NOT NULL, name TEXT NOT NULL, properties TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS user_properties("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT, time INTEGER NOT NULL, operation TEXT NOT NULL,"
    "  name TEXT NOT NULL, value TEXT NOT NULL);";

std::string text(const AnalyticsProvider::Properties& v) {
    // invalid UTF-8 in a property must not throw out of an analytics call
    return v.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

LocalAnalytics::LocalAnalytics(std::string path) : path_(std::move(path)) {
    if (path_.empty()) path_ = Paths::dataDir() + "/analytics.db";
    // NOMUTEX leaves out SQLite's own locking of the connection, so two threads must not use this
    // object at once.
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        Log::warn("analytics: cannot open " + path_ + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory") +
                  "; events are only logged");
        // A failed open can still hand back a handle, which has to be closed; closing null does
        // nothing.
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    // A write waits up to about 200 ms for another connection's lock before it fails.
    sqlite3_busy_timeout(db_, 200);
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    char* err = nullptr;
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, &err) != SQLITE_OK) {
        Log::warn("analytics: cannot prepare " + path_ + ": " + (err ? err : "?") + "; events are only logged");
        sqlite3_free(err);
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

LocalAnalytics::~LocalAnalytics() {
    if (db_) sqlite3_close(db_);
}

// The SQL must keep ?1 for the time; texts fill ?2 onwards in list order, so {name, props} becomes
// ?2 and ?3. With no open transaction, each call commits by itself.
bool LocalAnalytics::run(const char* sql, std::initializer_list<std::string> texts) {
    if (!db_) return false;
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_bind_int64(st, 1, Clock::current().now());
        int index = 2;
        for (const auto& t : texts) sqlite3_bind_text(st, index++, t.c_str(), int(t.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(st) == SQLITE_DONE;
    }
    if (!ok && !warned_) {
        warned_ = true;  // one line, not one per event
        Log::warn("analytics: cannot write to " + path_ + ": " + sqlite3_errmsg(db_));
    }
    sqlite3_finalize(st);
    return ok;
}

void LocalAnalytics::logEvent(const std::string& name, const Properties& properties) {
    std::string props = properties.is_null() ? "{}" : text(properties);
    Log::debug("analytics event " + name + " " + props);
    run("INSERT INTO events(time, name, properties) VALUES(?1, ?2, ?3)", {name, props});
}

// A null value is stored as the JSON text null, unlike null event properties, which become {}.
void LocalAnalytics::recordChange(const char* operation, const std::string& name, const Properties& value) {
    std::string v = text(value);
    Log::debug(std::string("analytics user property ") + operation + " " + name + " " + v);
    run("INSERT INTO user_properties(time, operation, name, value) VALUES(?1, ?2, ?3, ?4)", {operation, name, v});
}

void LocalAnalytics::setUserProperty(const std::string& name, const Properties& value) {
    recordChange("set", name, value);
}

void LocalAnalytics::setUserPropertyOnce(const std::string& name, const Properties& value) {
    recordChange("set_once", name, value);
}

void LocalAnalytics::addUserProperty(const std::string& name, double amount) {
    recordChange("add", name, Properties(amount));
}

// Replays the changes oldest first: set 5, add 2, set_once 9 gives 7.0. Without a usable row the
// result is nullopt.
std::optional<AnalyticsProvider::Properties> LocalAnalytics::userProperty(const std::string& name) const {
    if (!db_) return std::nullopt;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT operation, value FROM user_properties WHERE name = ?1 ORDER BY id", -1, &st,
                           nullptr) != SQLITE_OK)
        return std::nullopt;
    sqlite3_bind_text(st, 1, name.c_str(), int(name.size()), SQLITE_TRANSIENT);
    std::optional<Properties> value;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::string op = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // With exceptions off, text that is not JSON comes back as discarded and its row is
        // skipped.
        auto v = Properties::parse(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), nullptr, false);
        if (v.is_discarded()) continue;
        if (op == "set") {
            value = v;
        } else if (op == "set_once") {
            if (!value) value = v;
        } else if (op == "add" && v.is_number()) {
            // Adding to a missing or non-numeric value starts from 0 and replaces it; the sum is
            // always a double.
            double base = value && value->is_number() ? value->get<double>() : 0.0;
            value = Properties(base + v.get<double>());
        }
    }
    sqlite3_finalize(st);
    return value;
}

}  // namespace engine
