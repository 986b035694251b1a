/*
 * Checks a persistent key-value store from both sides: through its own getters, and by reading the
 * SQLite file it leaves with a separate connection. A typical test fills a store in an inner
 * scope, lets it close, alters the files or the simulated disk, then opens a second store on the
 * same folder and compares values, open state and notice. Stores on one folder must not overlap
 * unless the test is about that, since the first keeps its file locked. Retries and timed backups
 * are driven by tick() with made-up seconds, so nothing waits on real time. Disk faults come from
 * FaultyVfs, whose switches are static and are reset after each fault test.
 */
#include "engine/platform/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "support/FaultyVfs.h"
#include "support/TempDir.h"

using engine::KeyValueStore;
using testsupport::FaultyVfs;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

// What a crash right now would leave: a copy of the file and its WAL, opened with a
// plain connection as the sqlite3 shell would. (The running store holds its file
// exclusively, so the copy is also how a test looks at it while it is open.)
struct Raw {
    // The log is copied too because committed changes may still be only there, and without it the
    // copy would show an older state. The two files are copied one after the other, so the store
    // must not be writing meanwhile. The check is an EXPECT because ASSERT returns from its
    // function, which a constructor does not allow.
    explicit Raw(const std::string& path) {
        fs::copy_file(path, copy.file("db"));
        if (fs::exists(path + "-wal")) fs::copy_file(path + "-wal", copy.file("db-wal"));
        EXPECT_EQ(sqlite3_open_v2(copy.file("db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK) << path;
    }
    // The destructor body runs before the members are destroyed, so the connection is closed
    // before the folder holding its files goes away.
    ~Raw() { sqlite3_close_v2(db); }
    std::string one(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        std::string out = "<error>";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            int rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                auto* t = sqlite3_column_text(st, 0);
                // The length comes from SQLite rather than from the terminator, so text with an
                // embedded NUL byte is not cut short. It is asked for after the text call, since
                // that call may convert the value and change its size.
                out = t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(st, 0))) : "<null>";
            } else if (rc == SQLITE_DONE) {
                out = "<none>";
            }
        }
        sqlite3_finalize(st);
        return out;
    }
    TempDir copy{"raw"};
    sqlite3* db = nullptr;
};

// Binary mode keeps the bytes exact for comparing damaged files. A file that can't be opened reads
// as an empty string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The rfind at position 0 is a starts-with test. Directory order is unspecified, so callers rely
// on the count or on a single match, not on positions.
std::vector<std::string> filesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().string());
    return out;
}

struct StringCase {
    std::string key;
    std::string value;
};

// The keys are distinct, and none begins with "int/", so the round-trip test can add its integers
// and still predict the row count. The values aim at quoting, placeholders, path characters,
// non-ASCII text, emptiness and size; the last one grows line by line to at least 1 MiB.
std::vector<StringCase> stringCases() {
    std::string longValue;
    for (int i = 0; longValue.size() < 1024 * 1024; ++i) longValue += "line " + std::to_string(i) + " ✓\n";
    return {
        {"plain", "hello"},
        {"empty value", ""},
        {"", "empty key"},
        {"unicode/Ünïcødé", "金币 🎯 Ωmega — naïve"},
        {"it's \"quoted\"", "'; DROP TABLE prefs; --"},
        {"a/b\\c/../d", "/etc/passwd"},
        {"%s %d ?1 :name", "?2"},
        {"nul", std::string("before\0after", 12)},
        {"long", longValue},
    };
}

TEST(KeyValueStoreTest, ValuesRoundTripThroughTheFileWithTheirSqlTypes) {
    TempDir dir("kv");
    // The two limits catch a narrower type or a detour through floating point: a double can't hold
    // the largest int64_t exactly.
    const int64_t ints[] = {0, 1, -1, 42, std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()};
    {
        KeyValueStore s(dir.str());
        EXPECT_EQ(s.openState(), KeyValueStore::OpenState::Created);
        EXPECT_FALSE(s.takeNotice());
        for (const auto& c : stringCases()) EXPECT_TRUE(s.setString(c.key, c.value)) << c.key;
        for (int64_t v : ints) EXPECT_TRUE(s.setInt("int/" + std::to_string(v), v));
        for (const auto& c : stringCases()) EXPECT_EQ(s.getString(c.key), c.value) << c.key;
    }
    // The first store has closed by now, so these reads must come from the file and not from
    // values it held in memory.
    KeyValueStore s(dir.str());
    EXPECT_EQ(s.openState(), KeyValueStore::OpenState::Opened);
    for (const auto& c : stringCases()) {
        EXPECT_TRUE(s.has(c.key)) << c.key;
        // The fallback differs from each stored value, so the empty one is told apart from a
        // missing key: it must read as "" and not as "fallback".
        EXPECT_EQ(s.getString(c.key, "fallback"), c.value) << c.key;
    }
    for (int64_t v : ints) EXPECT_EQ(s.getInt("int/" + std::to_string(v), 99), v);

    // Defaults for what was never stored.
    EXPECT_FALSE(s.has("missing"));
    EXPECT_EQ(s.getInt("missing"), 0);
    EXPECT_EQ(s.getInt("missing", -7), -7);
    EXPECT_EQ(s.getString("missing"), "");
    EXPECT_EQ(s.getString("missing", "dflt"), "dflt");

    // The file as the sqlite3 shell sees it; the injection-looking value did nothing.
    Raw raw(s.path());
    EXPECT_EQ(raw.one("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(raw.one("SELECT typeof(value) FROM prefs WHERE key = 'int/42'"), "integer");
    EXPECT_EQ(raw.one("SELECT typeof(value) FROM prefs WHERE key = 'plain'"), "text");
    // The doubled quote is SQL's escape for a single one inside a literal, so this looks up the
    // key it's "quoted".
    EXPECT_EQ(raw.one("SELECT value FROM prefs WHERE key = 'it''s \"quoted\"'"), "'; DROP TABLE prefs; --");
    // Nine strings and six integers give 15 rows, so no two keys were merged and no extra row was
    // written.
    EXPECT_EQ(raw.one("SELECT count(*) FROM prefs"), std::to_string(stringCases().size() + std::size(ints)));
}

TEST(KeyValueStoreTest, RemoveAndTypeChangesPersist) {
    TempDir dir("kv");
    {
        KeyValueStore s(dir.str());
        s.setInt("n", 42);
        s.setString("s", "hello");
        s.setString("digits", "123");
        s.setInt("gone", 5);
        // The other type: an int reads as its text; text never reads as a number.
        EXPECT_EQ(s.getString("n"), "42");
        EXPECT_EQ(s.getInt("s", 7), 7);
        // Text made of digits still counts as text: "123" gives the default 7, not 123. The stored
        // type decides, not whether the value could be parsed.
        EXPECT_EQ(s.getInt("digits", 7), 7);
        EXPECT_TRUE(s.remove("gone"));
        // Removing a key that was never stored counts as success, since the wanted state already
        // holds.
        EXPECT_TRUE(s.remove("never there"));
        EXPECT_FALSE(s.has("gone"));
        // Each key now takes the other type. The typeof queries after reopening show that the
        // stored type is replaced along with the value and not kept from the first write.
        s.setString("n", "now text");
        s.setInt("s", -3);
    }
    KeyValueStore s(dir.str());
    EXPECT_FALSE(s.has("gone"));
    EXPECT_EQ(s.getInt("gone", 11), 11);
    EXPECT_EQ(s.getString("n"), "now text");
    EXPECT_EQ(s.getInt("n", 1), 1);
    EXPECT_EQ(s.getInt("s"), -3);
    Raw raw(s.path());
    EXPECT_EQ(raw.one("SELECT typeof(value) FROM prefs WHERE key = 'n'"), "text");
    EXPECT_EQ(raw.one("SELECT typeof(value) FROM prefs WHERE key = 's'"), "integer");
    EXPECT_EQ(raw.one("SELECT count(*) FROM prefs WHERE key = 'gone'"), "0");
}

TEST(KeyValueStoreTest, EverySetIsCommittedBeforeItReturns) {
    TempDir dir("kv");
    KeyValueStore s(dir.str());
    for (int i = 1; i <= 20; ++i) {
        ASSERT_TRUE(s.setInt("coins", i));
        // A new copy is taken in each round while the store stays open, so a value still waiting
        // in memory or in an open SQLite transaction would show up as the previous number.
        ASSERT_EQ(Raw(s.path()).one("SELECT value FROM prefs WHERE key = 'coins'"), std::to_string(i));
    }
    ASSERT_TRUE(s.remove("coins"));
    EXPECT_EQ(Raw(s.path()).one("SELECT value FROM prefs WHERE key = 'coins'"), "<none>");
    EXPECT_TRUE(s.allSaved());
}

TEST(KeyValueStoreTest, BackupsKeepTheLastThreeAndFollowPlayTime) {
    TempDir dir("kv");
    KeyValueStore s(dir.str());
    s.setInt("v", 1);
    ASSERT_TRUE(s.backup());
    ASSERT_EQ(s.backupFiles().size(), 1u);
    ASSERT_TRUE(s.backup());  // nothing changed: no new copy
    EXPECT_EQ(s.backupFiles().size(), 1u);
    // Four more changes, each followed by a backup, make five copies in all with v from 1 to 5.
    // Two must be dropped, leaving 3, 4 and 5, which is why the file at index i is expected to
    // hold 3 + i.
    for (int i = 2; i <= 5; ++i) {
        s.setInt("v", i);
        ASSERT_TRUE(s.backup());
    }
    auto files = s.backupFiles();
    ASSERT_EQ(files.size(), 3u);
    // Oldest first, each a plain, intact file holding the value of its time.
    for (size_t i = 0; i < files.size(); ++i) {
        Raw raw(files[i]);
        EXPECT_EQ(raw.one("PRAGMA integrity_check"), "ok");
        // In "delete" mode a database needs no log beside it, so a backup is complete as one file.
        // A copy still marked "wal" would fail here.
        EXPECT_EQ(raw.one("PRAGMA journal_mode"), "delete");
        EXPECT_EQ(raw.one("SELECT value FROM prefs WHERE key = 'v'"), std::to_string(3 + i));
    }

    // Timed backups: only after five minutes of play, and only with something new.
    s.setInt("v", 6);
    // 299 * 60 ticks of 1/60 s add up to 299 s, just under the 300 s limit, and the next 120 ticks
    // bring it to 301 s. The second to spare on either side absorbs rounding in the summed
    // fractions. The newest name is compared because the count stays at three once old copies are
    // dropped.
    for (int i = 0; i < 299 * 60; ++i) s.tick(1.0 / 60);
    EXPECT_EQ(s.backupFiles().back(), files.back());
    for (int i = 0; i < 2 * 60; ++i) s.tick(1.0 / 60);
    ASSERT_NE(s.backupFiles().back(), files.back());
    EXPECT_EQ(Raw(s.backupFiles().back()).one("SELECT value FROM prefs WHERE key = 'v'"), "6");
    auto latest = s.backupFiles().back();
    s.tick(600);  // unchanged since: no copy
    EXPECT_EQ(s.backupFiles().back(), latest);
    EXPECT_EQ(s.backupFiles().size(), 3u);
}

enum class Damage { NotADatabase, GarbageHeader, Truncated, Empty, ZeroedPages };

// Rewrites the file in place with one kind of damage, and must run while no store has it open. It
// returns void because ASSERT leaves the function by a plain return.
void damage(const std::string& path, Damage kind) {
    std::string bytes = readAll(path);
    // More than 16384 bytes guarantees that each offset used below lies inside the file, the
    // furthest being 3 * 4096 = 12288.
    ASSERT_GT(bytes.size(), 4u * 4096) << "the test needs a file of several pages";
    switch (kind) {
        case Damage::NotADatabase: bytes = "this is not a database, just some words\n"; break;
        // A SQLite file begins with a 100-byte header, so this spoils exactly that and leaves the
        // table data behind it intact.
        case Damage::GarbageHeader: std::fill(bytes.begin(), bytes.begin() + 100, '\xab'); break;
        case Damage::Truncated: bytes.resize(4096); break;
        case Damage::Empty: bytes.clear(); break;
        // Bytes 4096 to 12287 are zeroed and the first 4096 stay as they were, so the header still
        // looks valid. A check of the header alone would accept this file.
        case Damage::ZeroedPages: std::fill(bytes.begin() + 4096, bytes.begin() + 3 * 4096, '\0'); break;
    }
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the caller reads or opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A store with a backup holding coins=100 and a later, unbacked coins=250.
void fillWithBackup(const std::string& dir, bool takeBackup) {
    KeyValueStore s(dir);
    // 300 values of 100 bytes are about 30000 bytes, enough to pass the size check in damage().
    // The letter depends on the index, so a restored row can be checked for its own content:
    // filler/7 is 'a' + 7, a run of 'h'.
    for (int i = 0; i < 300; ++i) s.setString("filler/" + std::to_string(i), std::string(100, char('a' + i % 26)));
    s.setInt("coins", 100);
    if (takeBackup) {
        ASSERT_TRUE(s.backup());
    }
    s.setInt("coins", 250);
}

TEST(KeyValueStoreTest, DamagedFileIsKeptAndTheNewestGoodBackupRestored) {
    const std::pair<Damage, const char*> kinds[] = {{Damage::NotADatabase, "not a database"},
                                                    {Damage::GarbageHeader, "garbage header"},
                                                    {Damage::Truncated, "truncated"},
                                                    {Damage::Empty, "zero bytes"},
                                                    {Damage::ZeroedPages, "zeroed pages"}};
    for (auto [kind, label] : kinds) {
        for (bool withBackup : {true, false}) {
            SCOPED_TRACE(std::string(label) + (withBackup ? ", with backup" : ", no backup"));
            TempDir dir("kvdmg");
            fillWithBackup(dir.str(), withBackup);
            const std::string file = dir.file("prefs.db");
            damage(file, kind);
            // Taken after the damage and before the store opens, as the reference for what the
            // kept file must contain.
            const std::string damagedBytes = readAll(file);

            KeyValueStore s(dir.str());
            auto notice = s.takeNotice();
            ASSERT_TRUE(notice);
            EXPECT_FALSE(s.takeNotice());
            if (withBackup) {
                EXPECT_EQ(s.openState(), KeyValueStore::OpenState::Restored);
                EXPECT_NE(notice->text.find("restored from a backup"), std::string::npos) << notice->text;
                // 100 is the value at backup time and 250 the later one, so this shows that the
                // data came from the backup and not from remains of the damaged file.
                EXPECT_EQ(s.getInt("coins"), 100);
                EXPECT_EQ(s.getString("filler/7"), std::string(100, 'h'));
            } else {
                EXPECT_EQ(s.openState(), KeyValueStore::OpenState::ResetAfterDamage);
                EXPECT_NE(notice->text.find("new game"), std::string::npos) << notice->text;
                EXPECT_FALSE(s.has("coins"));
            }
            // The damaged bytes are still on disk, untouched, next to the working store.
            auto kept = filesStartingWith(dir.path(), "prefs.db.damaged-");
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(readAll(kept[0]), damagedBytes);
            EXPECT_EQ(Raw(file).one("PRAGMA integrity_check"), "ok");
            EXPECT_TRUE(s.setInt("coins", 300));
        }
    }
}

TEST(KeyValueStoreTest, DamagedBackupsAreSkippedAndAMissingFileIsRestored) {
    TempDir dir("kv");
    {
        KeyValueStore s(dir.str());
        for (int i = 0; i < 300; ++i) s.setString("filler/" + std::to_string(i), std::string(100, 'x'));
        for (int v = 1; v <= 3; ++v) {
            s.setInt("v", v);
            ASSERT_TRUE(s.backup());
        }
    }
    // The temporary store is opened just to list the backups and is gone at the end of the
    // statement, so the files are free to be damaged next.
    auto backups = KeyValueStore(dir.str()).backupFiles();
    ASSERT_EQ(backups.size(), 3u);
    // The list runs from oldest to newest, with v = 1, 2 and 3. Spoiling the last one, along with
    // the main file that also holds 3, leaves v = 2 as the newest readable state.
    damage(backups[2], Damage::ZeroedPages);
    damage(dir.file("prefs.db"), Damage::GarbageHeader);
    {
        KeyValueStore s(dir.str());
        EXPECT_EQ(s.openState(), KeyValueStore::OpenState::Restored);
        EXPECT_EQ(s.getInt("v"), 2);
        EXPECT_TRUE(s.takeNotice());
    }
    // The save itself gone, backups present: restored and said so.
    fs::remove(dir.file("prefs.db"));
    KeyValueStore s(dir.str());
    EXPECT_EQ(s.openState(), KeyValueStore::OpenState::Restored);
    EXPECT_EQ(s.getInt("v"), 2);
    auto notice = s.takeNotice();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->text.find("could not be found"), std::string::npos) << notice->text;
}

TEST(KeyValueStoreTest, ASecondRunningCopyNeverWritesOverTheFirst) {
    TempDir dir("kv");
    // Held by pointer so that it can be closed before the end of the test, which the final
    // reopening needs.
    auto first = std::make_unique<KeyValueStore>(dir.str());
    first->setInt("coins", 5);
    {
        KeyValueStore second(dir.str());
        EXPECT_EQ(second.openState(), KeyValueStore::OpenState::InUseElsewhere);
        {
            auto step = second.transaction();
            second.setInt("gems", 3);
        }
        EXPECT_EQ(second.getInt("gems"), 3);
        auto notice = second.takeNotice();
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->kind, KeyValueStore::Notice::Kind::InUse);
        EXPECT_NE(notice->text.find("already running"), std::string::npos) << notice->text;
        EXPECT_FALSE(second.takeNotice()) << "told once, and only what is so";
        EXPECT_FALSE(second.setInt("coins", 1));
        EXPECT_EQ(second.getInt("coins"), 1);  // this window still plays
        second.tick(600);
        EXPECT_FALSE(second.backup());
        // The first store writes after the second has tried to save, tick and back up, so the
        // final value 6 shows that it kept its hold on the file and that the second's 1 never got
        // there.
        first->setInt("coins", 6);
    }
    first.reset();
    KeyValueStore again(dir.str());
    EXPECT_EQ(again.openState(), KeyValueStore::OpenState::Opened);
    EXPECT_EQ(again.getInt("coins"), 6);
    EXPECT_FALSE(again.takeNotice());
}

class KeyValueStoreFaultTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends a test early. Without it a full or read-only disk would carry
    // over into the next test.
    void TearDown() override { FaultyVfs::reset(); }
    KeyValueStore::Options options(const TempDir& dir) {
        KeyValueStore::Options o;
        o.dir = dir.str();
        o.vfs = FaultyVfs::name();
        return o;
    }
};

TEST_F(KeyValueStoreFaultTest, FullDiskKeepsTheGameRunningAndRetries) {
    TempDir dir("kvfull");
    KeyValueStore s(options(dir));
    for (int i = 0; i < 50; ++i) s.setString("filler/" + std::to_string(i), std::string(200, 'f'));
    ASSERT_TRUE(s.setInt("coins", 10));
    ASSERT_TRUE(s.backup());
    auto backupsBefore = s.backupFiles();

    // Gives the backup something new to copy. With nothing changed it would report success without
    // writing, and the full disk would go untested.
    ASSERT_TRUE(s.setInt("gems", 1));
    FaultyVfs::setDiskFull(true);
    // A backup on a full disk fails without costing an older copy or leaving a part.
    EXPECT_FALSE(s.backup());
    EXPECT_EQ(s.backupFiles(), backupsBefore);
    EXPECT_EQ(filesStartingWith(s.backupDir(), "prefs.tmp").size(), 0u);

    EXPECT_FALSE(s.setInt("coins", 20));
    EXPECT_FALSE(s.setString("name", "Zed"));
    EXPECT_FALSE(s.remove("filler/3"));
    // Proves that the simulated fault was really hit, so the failures above come from refused
    // writes.
    EXPECT_GT(FaultyVfs::refusedWrites(), 0);
    // Served from memory meanwhile.
    EXPECT_EQ(s.getInt("coins"), 20);
    EXPECT_EQ(s.getString("name"), "Zed");
    EXPECT_FALSE(s.has("filler/3"));
    EXPECT_FALSE(s.allSaved());
    // Warned once, however many writes fail.
    auto notice = s.takeNotice();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->text.find("can't be saved"), std::string::npos);
    EXPECT_FALSE(s.setInt("coins", 30));
    s.tick(100);
    EXPECT_FALSE(s.takeNotice());
    // Nor is a backup reported done while changes exist only in memory.
    s.setInt("coins", 31);
    EXPECT_FALSE(s.backup());
    EXPECT_EQ(s.backupFiles(), backupsBefore);

    // What is on disk is the last good state, intact.
    {
        // The copy is made with ordinary file calls and opened through SQLite's default VFS, so
        // the simulated full disk doesn't affect it. It must show 10, with none of the later 20,
        // 30 or 31.
        Raw raw(s.path());
        EXPECT_EQ(raw.one("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(raw.one("SELECT value FROM prefs WHERE key = 'coins'"), "10");
    }

    FaultyVfs::setDiskFull(false);
    s.tick(120);  // the retry lands everything
    EXPECT_TRUE(s.allSaved());
    Raw raw(s.path());
    EXPECT_EQ(raw.one("SELECT value FROM prefs WHERE key = 'coins'"), "31");
    EXPECT_EQ(raw.one("SELECT value FROM prefs WHERE key = 'name'"), "Zed");
    // Removals wait in memory as well and must be replayed. If just the new values were written,
    // the row would still be there and come back at the next start.
    EXPECT_EQ(raw.one("SELECT count(*) FROM prefs WHERE key = 'filler/3'"), "0");
    EXPECT_TRUE(s.setInt("coins", 32));
    EXPECT_FALSE(s.takeNotice());
    EXPECT_TRUE(s.backup());
    EXPECT_EQ(Raw(s.backupFiles().back()).one("SELECT value FROM prefs WHERE key = 'coins'"), "32");
}

TEST_F(KeyValueStoreFaultTest, ReadOnlyFolderServesStoredValuesAndSavesOnceWritable) {
    TempDir dir("kvro");
    {
        KeyValueStore s(options(dir));
        s.setInt("coins", 10);
        s.setString("name", "Ada");
    }
    FaultyVfs::setReadOnly(true);
    {
        KeyValueStore s(options(dir));
        EXPECT_FALSE(s.writable());
        EXPECT_EQ(s.getInt("coins"), 10);
        EXPECT_EQ(s.getString("name"), "Ada");
        EXPECT_TRUE(s.takeNotice());
        EXPECT_FALSE(s.setInt("coins", 11));
        EXPECT_EQ(s.getInt("coins"), 11);
        EXPECT_FALSE(s.takeNotice());
        EXPECT_FALSE(s.backup());
        // Gives the store a chance to retry while writing is still refused, so the change must
        // stay pending and not be counted as saved.
        s.tick(10);
        EXPECT_FALSE(s.allSaved());
        // A file that can't be written is not a damaged one, so it must not be moved aside.
        EXPECT_EQ(filesStartingWith(dir.path(), "prefs.db.damaged").size(), 0u);

        FaultyVfs::setReadOnly(false);
        s.tick(120);
        EXPECT_TRUE(s.allSaved());
        EXPECT_TRUE(s.writable());
        // Ada was stored in the earlier run and not set in this one. It must survive the late
        // save, which may not replace the file with just the pending changes.
        EXPECT_EQ(s.getString("name"), "Ada");
    }
    KeyValueStore s(dir.str());
    EXPECT_EQ(s.openState(), KeyValueStore::OpenState::Opened);
    EXPECT_EQ(s.getInt("coins"), 11);
}

TEST_F(KeyValueStoreFaultTest, AFolderThatCannotExistLeavesAMemoryStoreThatSavesLater) {
    TempDir dir("kvnodir");
    std::ofstream(dir.file("blocker")) << "a file where the data folder should be";
    // A regular file can't contain a folder, so creating this path fails until the blocker is
    // removed. The later tick then has to create the folder as well as the database.
    const std::string where = dir.file("blocker") + "/data";
    KeyValueStore s(where);
    EXPECT_EQ(s.openState(), KeyValueStore::OpenState::Unavailable);
    EXPECT_TRUE(s.takeNotice());
    EXPECT_FALSE(s.setInt("coins", 5));
    EXPECT_EQ(s.getInt("coins"), 5);
    s.tick(10);
    EXPECT_FALSE(s.allSaved());

    fs::remove(dir.file("blocker"));
    s.tick(120);
    EXPECT_TRUE(s.allSaved());
    EXPECT_EQ(Raw(where + "/prefs.db").one("SELECT value FROM prefs WHERE key = 'coins'"), "5");
}

}  // namespace

namespace {

TEST(KeyValueStoreTest, ATransactionReachesTheFileWholeWhenItsOutermostScopeEnds) {
    TempDir dir("kvtx");
    KeyValueStore s(dir.str());
    s.setInt("coins", 100);
    {
        // The scope object needs a name: a temporary would be destroyed at the end of the
        // statement and close the transaction before the changes are made.
        auto outer = s.transaction();
        s.setInt("coins", 40);
        s.setString("board", "[1,1]");
        {
            auto inner = s.transaction();
            s.setInt("bought", 1);
            // A removal followed by a set of the same key in one transaction: the later step wins,
            // so the file ends with 30 and neither loses the row nor goes back to 40.
            s.remove("coins");
            s.setInt("coins", 30);
        }
        // Read back at once, but nothing of it is on disk yet, not even the inner scope.
        EXPECT_TRUE(s.inTransaction());
        EXPECT_EQ(s.getInt("coins"), 30);
        EXPECT_EQ(s.getInt("bought"), 1);
        Raw raw(s.path());
        EXPECT_EQ(raw.one("SELECT value FROM prefs WHERE key = 'coins'"), "100");
        // One row means that board and bought are both absent, so the end of the inner scope has
        // written nothing by itself.
        EXPECT_EQ(raw.one("SELECT count(*) FROM prefs"), "1");
        EXPECT_FALSE(s.backup());  // a copy now would hold half an action
    }
    EXPECT_FALSE(s.inTransaction());
    EXPECT_TRUE(s.allSaved());
    Raw raw(s.path());
    EXPECT_EQ(raw.one("SELECT value FROM prefs WHERE key = 'coins'"), "30");
    EXPECT_EQ(raw.one("SELECT value FROM prefs WHERE key = 'board'"), "[1,1]");
    EXPECT_EQ(raw.one("SELECT value FROM prefs WHERE key = 'bought'"), "1");
}

TEST_F(KeyValueStoreFaultTest, ATransactionThatCannotBeWrittenIsRetriedAsOneStep) {
    TempDir dir("kvtxfull");
    KeyValueStore s(options(dir));
    s.setInt("coins", 100);
    FaultyVfs::setDiskFull(true);
    {
        auto step = s.transaction();
        s.setInt("coins", 40);
        s.setString("board", "[1,1]");
    }
    EXPECT_FALSE(s.allSaved());
    EXPECT_TRUE(s.takeNotice());
    {
        Raw raw(s.path());  // a kill now: the purchase is out, whole
        EXPECT_EQ(raw.one("SELECT value FROM prefs WHERE key = 'coins'"), "100");
        EXPECT_EQ(raw.one("SELECT count(*) FROM prefs WHERE key = 'board'"), "0");
    }
    FaultyVfs::setDiskFull(false);
    // A single tick must bring both changes over. The file held neither before it, so coins = 40
    // with no board would mean that the step had been split.
    s.tick(10);
    EXPECT_TRUE(s.allSaved());
    Raw raw(s.path());
    EXPECT_EQ(raw.one("SELECT value FROM prefs WHERE key = 'coins'"), "40");
    EXPECT_EQ(raw.one("SELECT value FROM prefs WHERE key = 'board'"), "[1,1]");
}

// A phone with a little space left: the log is reused, not grown, so the save keeps
// taking every change in hardly more room than it has.
TEST_F(KeyValueStoreFaultTest, ANearlyFullDiskTakesEveryChange) {
    TempDir dir("kvtiny");
    {
        // The file is created and filled in an earlier run, before the limit applies, so the
        // limited space has to cover the updates alone.
        KeyValueStore s(options(dir));
        for (int i = 0; i < 40; ++i) s.setString("filler/" + std::to_string(i), std::string(300, 'f'));
    }
    KeyValueStore s(options(dir));
    FaultyVfs::setSpaceLeft(128 * 1024);
    // Each round commits separately and logs at least one changed page. At 4 KiB a page, 600
    // rounds come to more than 2 MiB, far over the 128 KiB left, so a log that kept growing would
    // run out of space long before the end.
    for (int i = 1; i <= 600; ++i) {
        auto step = s.transaction();
        s.setString("moneyStr", std::to_string(1000000 - i * 7));
        s.setString("moneyBuyTimes", "[" + std::to_string(i) + ",0]");
        s.setString("gunList", "[" + std::to_string(i % 9 + 1) + ",1,0,0]");
    }
    EXPECT_TRUE(s.allSaved());
    EXPECT_FALSE(s.takeNotice());
    // Zero refusals rules out that the limit was hit and a later retry covered it up.
    EXPECT_EQ(FaultyVfs::refusedWrites(), 0);
    EXPECT_LE(fs::file_size(s.path() + "-wal"), 80u * 1024);
    Raw raw(s.path());
    EXPECT_EQ(raw.one("SELECT value FROM prefs WHERE key = 'moneyBuyTimes'"), "[600,0]");
}

TEST(KeyValueStoreTest, AFolderWhereTheSaveBelongsIsMovedAsideAndSavingWorks) {
    for (bool withBackup : {true, false}) {
        SCOPED_TRACE(withBackup ? "with a backup" : "without a backup");
        TempDir dir("kvfolder");
        {
            KeyValueStore s(dir.str());
            s.setInt("coins", 7);
            if (withBackup) {
                ASSERT_TRUE(s.backup());
            }
        }
        fs::remove(dir.file("prefs.db"));
        // Whether a log is left after closing doesn't matter here, since removing a file that
        // isn't there is no error.
        fs::remove(dir.file("prefs.db-wal"));
        // The folder is given content so that it can't be deleted as an empty one, and so that the
        // test can see it was moved aside whole.
        fs::create_directories(dir.file("prefs.db/inside"));
        {
            KeyValueStore s(dir.str());
            EXPECT_EQ(s.openState(), withBackup ? KeyValueStore::OpenState::Restored
                                                : KeyValueStore::OpenState::ResetAfterDamage);
            EXPECT_TRUE(s.writable());
            EXPECT_EQ(s.getInt("coins"), withBackup ? 7 : 0);
            EXPECT_TRUE(s.takeNotice());
            EXPECT_TRUE(s.setInt("coins", 9));
            auto kept = filesStartingWith(dir.path(), "prefs.db.damaged-");
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_TRUE(fs::is_directory(kept[0] + "/inside")) << "kept as it was";
        }
        KeyValueStore again(dir.str());
        EXPECT_EQ(again.openState(), KeyValueStore::OpenState::Opened);
        EXPECT_EQ(again.getInt("coins"), 9);
        EXPECT_FALSE(again.takeNotice());
    }
}

}  // namespace

namespace {

// After a reset because no backup was readable, those unreadable copies are kept (they may
// still be rescued by hand) until as many good backups have replaced them.
TEST(KeyValueStoreTest, UnreadableBackupsStayUntilGoodOnesReplaceThem) {
    TempDir dir("kvprune");
    std::vector<std::string> old;
    {
        KeyValueStore s(dir.str());
        for (int i = 1; i <= 3; ++i) {
            s.setInt("v", i);
            ASSERT_TRUE(s.backup());
        }
        old = s.backupFiles();
    }
    ASSERT_EQ(old.size(), 3u);
    for (const auto& f : old) std::ofstream(f, std::ios::trunc) << "unreadable";
    std::ofstream(dir.file("prefs.db"), std::ios::trunc) << "unreadable too";
    // A log left beside the overwritten file could still hold pages of the old save, so it is
    // removed to leave no readable source.
    fs::remove(dir.file("prefs.db-wal"));

    KeyValueStore s(dir.str());
    ASSERT_EQ(s.openState(), KeyValueStore::OpenState::ResetAfterDamage);
    for (int good = 1; good <= 3; ++good) {
        s.setInt("v", 100 + good);
        ASSERT_TRUE(s.backup());  // as at each quit
        auto files = s.backupFiles();
        size_t oldLeft = 0;
        // Each old path occurs at most once in the list, so the sum is the number of unreadable
        // copies still kept. It relies on new backups getting names of their own.
        for (const auto& f : old) oldLeft += std::count(files.begin(), files.end(), f);
        // After one and two good backups the list holds 3 + 1 and 3 + 2 files, more than the usual
        // three. The third good one lets all the old ones go at once, leaving three.
        EXPECT_EQ(oldLeft, good < 3 ? 3u : 0u) << "after " << good << " good backups";
    }
    EXPECT_EQ(s.backupFiles().size(), 3u);
}

}  // namespace
