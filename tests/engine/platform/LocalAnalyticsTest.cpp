/*
 * Checks an analytics recorder that writes events and user properties to a local SQLite file and
 * also logs them. The fixture sets the global clock and data folder first, so timestamps and the
 * default file location are known before a recorder is made. Two tests record in an inner scope,
 * let the recorder close, and then read the tables through a separate connection. The last one
 * uses a path that can't be opened and checks that logging still works.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/platform/LocalAnalytics.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "support/TempDir.h"

namespace {

using engine::LocalAnalytics;
using Props = engine::AnalyticsProvider::Properties;

// Returns the rows as text, with "<null>" for SQL NULL. A file that can't be opened or a query
// that can't be prepared gives the same empty result as a table without rows, so callers have to
// compare the expected rows or their number.
std::vector<std::vector<std::string>> rows(const std::string& dbPath, const char* sql) {
    sqlite3* db = nullptr;
    std::vector<std::vector<std::string>> out;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, so it has to be closed on
        // this path too.
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                auto* t = sqlite3_column_text(st, i);
                // The text belongs to SQLite and is valid only until the next step, so it is
                // copied into the row at once.
                row.push_back(t ? reinterpret_cast<const char*>(t) : "<null>");
            }
            out.push_back(row);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

class LocalAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock_ = std::make_shared<engine::FakeClock>(1700000000);
        engine::Clock::setCurrent(clock_);
        engine::Paths::setDataDir(dir_.str());
    }
    // The current clock is static state, so the one installed in SetUp would otherwise outlast the
    // test.
    void TearDown() override { engine::Clock::setCurrent(nullptr); }
    testsupport::TempDir dir_{"analytics"};
    std::shared_ptr<engine::FakeClock> clock_;
};

TEST_F(LocalAnalyticsTest, StoresEveryEventWithItsPropertiesAndLogsIt) {
    std::vector<std::string> debugLines;
    // The hook refers to a local vector, so it has to be removed before the test returns. The
    // filter leaves out other log output, so one line per event can be expected.
    int hook = engine::Log::addHook([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Debug && line.find("analytics") != std::string_view::npos)
            debugLines.emplace_back(line);
    });
    {
        LocalAnalytics analytics;  // in the data folder
        EXPECT_EQ(analytics.path(), dir_.file("analytics.db"));
        ASSERT_TRUE(analytics.isOpen());
        Props p = Props::object();
        p["level"] = 12;
        p["gun"] = "Gun_7";
        p["adWatched"] = true;
        analytics.logEvent("level_start", p);
        clock_->advance(30);
        // Passes a default-made value instead of an object; the stored properties must still be
        // "{}". The name would break out of the statement if it were pasted into the SQL text
        // instead of bound.
        analytics.logEvent("it's \"odd\"); DROP TABLE events;--", Props());
        // The bytes ff fe are not valid UTF-8. The event must be stored all the same, but just its
        // name is checked, not how the text was replaced.
        analytics.logEvent("bad_text", Props{{"name", std::string("\xff\xfe")}});
    }
    engine::Log::removeHook(hook);

    auto got = rows(dir_.file("analytics.db"), "SELECT time, name, properties FROM events ORDER BY id");
    ASSERT_EQ(got.size(), 3u);
    // The properties are expected in the order they were set; sorted by key, adWatched would come
    // first.
    EXPECT_EQ(got[0], (std::vector<std::string>{"1700000000", "level_start",
                                                R"({"level":12,"gun":"Gun_7","adWatched":true})"}));
    EXPECT_EQ(got[1], (std::vector<std::string>{"1700000030", "it's \"odd\"); DROP TABLE events;--", "{}"}));
    EXPECT_EQ(got[2][1], "bad_text");
    ASSERT_EQ(debugLines.size(), 3u);
    EXPECT_NE(debugLines[0].find("level_start"), std::string::npos);
    EXPECT_NE(debugLines[0].find("\"gun\":\"Gun_7\""), std::string::npos);
}

TEST_F(LocalAnalyticsTest, RecordsUserPropertyChangesAndTheirResultAcrossRuns) {
    {
        LocalAnalytics analytics;
        analytics.setUserPropertyOnce("first_open", "2026-12-23");
        // The call is recorded as a row of its own although it doesn't change the result: the
        // table keeps what was asked for, and userProperty() gives what came of it.
        analytics.setUserPropertyOnce("first_open", "2027-01-01");  // ignored by the rules of set-once
        analytics.setUserProperty("max_level", 3);
        analytics.setUserProperty("max_level", 5);
        analytics.addUserProperty("ads_watched", 1);
        analytics.addUserProperty("ads_watched", 2.5);
    }
    auto got = rows(dir_.file("analytics.db"), "SELECT operation, name, value FROM user_properties ORDER BY id");
    // Values are stored as JSON text, so strings keep their quotes. Added amounts are stored as
    // floating point, which is why the integer 1 appears as "1.0".
    const std::vector<std::vector<std::string>> expected = {
        {"set_once", "first_open", "\"2026-12-23\""}, {"set_once", "first_open", "\"2027-01-01\""},
        {"set", "max_level", "3"},                    {"set", "max_level", "5"},
        {"add", "ads_watched", "1.0"},                {"add", "ads_watched", "2.5"},
    };
    EXPECT_EQ(got, expected);

    LocalAnalytics reopened;
    // Adds to the total of the earlier run: 1 + 2.5 + 1 = 4.5. A recorder that started again from
    // zero would give 1.
    reopened.addUserProperty("ads_watched", 1);
    EXPECT_EQ(reopened.userProperty("first_open"), Props("2026-12-23"));
    EXPECT_EQ(reopened.userProperty("max_level"), Props(5));
    EXPECT_EQ(reopened.userProperty("ads_watched"), Props(4.5));
    EXPECT_FALSE(reopened.userProperty("never_set").has_value());
}

TEST_F(LocalAnalyticsTest, AnUnwritableDatabaseOnlyLogs) {
    LocalAnalytics analytics(dir_.file("missing-folder/analytics.db"));
    EXPECT_FALSE(analytics.isOpen());
    int lines = 0;
    // Counts lines of any level that name the event, so the single match expected below shows that
    // it was logged once, without a repeat from the failed storing.
    int hook = engine::Log::addHook([&](engine::LogLevel, std::string_view line) {
        if (line.find("level_end") != std::string_view::npos) ++lines;
    });
    EXPECT_NO_THROW(analytics.logEvent("level_end", Props{{"level", 1}}));
    EXPECT_NO_THROW(analytics.addUserProperty("x", 1));
    engine::Log::removeHook(hook);
    EXPECT_EQ(lines, 1);
}

}  // namespace
