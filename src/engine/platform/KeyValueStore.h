#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The player's saved values: integers and strings by key, in <dir>/prefs.db.
//
// The file is SQLite in WAL mode with one table, prefs(key TEXT PRIMARY KEY, value),
// integers stored as INTEGER and strings as TEXT, so a save can be read with the
// sqlite3 shell (while the game is not running). Every set is one committed transaction
// before it returns, unless a Transaction scope is open (below).
//
// Transactions: one player action that changes several keys (a purchase: money, the
// purchase count and the board) must reach the disk as one step, or a kill between the
// keys leaves a save no play could produce. Open a scope around the whole action:
//
//     {
//         auto step = store.transaction();
//         store.setString("moneyStr", ...);
//         store.setString("gunList", ...);
//     }   // all of it is committed here, in one SQLite transaction, or none of it
//
// Scopes nest: only the outermost one commits, so a helper that opens its own scope can
// be called inside a bigger action. Reads inside the scope see the new values at once.
// If the commit fails (full disk) the batch stays in memory and is retried as one step.
//
// Durability: synchronous=NORMAL. A commit is in the WAL file (the OS has it) before
// set returns, so a crash or kill of the game never loses it; a power cut or OS crash
// can lose the last commits since the previous checkpoint but never damages the file.
// Full fsync on every change (synchronous=FULL) would cost a disk flush per change.
//
// Reads come from an in-memory copy of the table, which also carries the game through
// a full disk or a read-only folder: changes that could not be written stay in memory,
// are served, and are retried on later sets, on tick() and on backup().
//
// Start-up: a damaged or unreadable file (not a database, malformed, failing the
// integrity check, without the prefs table) is renamed to prefs.db.damaged-<time>
// (with its -wal/-shm files), never deleted, and the newest backup that passes the
// integrity check is restored. Only without any good backup does a new empty store
// start. A missing prefs.db with backups present is restored too. Each of these leaves
// a message for the player in takeNotice() and a log line.
//
// Backups: backup() (call it on every trip to the background and at quit) and tick()
// (at most every five minutes of play) write a consistent copy with SQLite's backup
// API to <dir>/backups/prefs-<n>.db, checked before it replaces anything; the last
// three are kept.
//
// Types: a key holds one value of one type; a set of the other type replaces it.
// getString of an integer gives its decimal text; getInt of a string gives the fallback
// (text is never guessed at as a number). Values of other SQLite types written by hand
// (REAL, BLOB) read as their text.
//
// The running game holds its file exclusively (no lock calls per change). A second
// copy of the game started on the same folder shows the values last checkpointed to the
// main file but never writes, so it cannot overwrite the progress of the first; its
// player is told.
//
// One thread only (the game's main thread).
class KeyValueStore {
public:
    struct Options {
        std::string dir;                     // folder of prefs.db and backups/; created if missing
        std::string fileName = "prefs.db";
        int keepBackups = 3;
        double backupIntervalSeconds = 300;  // of play, between timed backups
        double retryIntervalSeconds = 2;     // of play, between retries of failed writes
        std::string vfs;                     // SQLite VFS name; empty for the default one
    };

    enum class OpenState {
        Opened,            // the existing file, intact
        Created,           // no file and no backup: a new, empty store
        Restored,          // the file was damaged or missing; a backup was restored
        ResetAfterDamage,  // the file was damaged and no backup was good: a new store
        Unavailable,       // nothing could be opened for writing; values live in memory
        InUseElsewhere,    // another running copy of the game holds the file: this one never writes
    };

    // A batch of changes committed together when the outermost scope ends (see above).
    class Transaction {
    public:
        explicit Transaction(KeyValueStore& store);
        ~Transaction();
        Transaction(Transaction&& other) noexcept : store_(other.store_) { other.store_ = nullptr; }
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        Transaction& operator=(Transaction&&) = delete;

    private:
        KeyValueStore* store_;
    };
    [[nodiscard]] Transaction transaction() { return Transaction(*this); }
    bool inTransaction() const { return batchDepth_ > 0; }

    explicit KeyValueStore(std::string dir);
    explicit KeyValueStore(Options options);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    int64_t getInt(std::string_view key, int64_t fallback = 0) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    bool has(std::string_view key) const;
    // True when the key holds an integer (false for text and for a missing key).
    bool isInteger(std::string_view key) const;
    std::vector<std::string> keys() const;

    // True when the change is committed to the file (or batched in an open transaction);
    // false when it is kept in memory for a retry (the game carries on either way).
    bool setInt(std::string_view key, int64_t value);
    bool setString(std::string_view key, std::string_view value);
    bool remove(std::string_view key);

    // Retries changes that could not be written. True when nothing is left unwritten.
    bool flush();
    bool allSaved() const { return pending_.empty(); }

    // A consistent copy into backups/. Skipped (true) when nothing changed since the last one.
    bool backup();
    // Advances play time: retries failed writes and takes the timed backup when due.
    void tick(double dtSeconds);

    // What the player must be told about the save, each once, oldest first. The game words
    // it from kind, backupTime and keptAs; text is the same in plain English (for the log).
    struct Notice {
        enum class Kind {
            Restored,        // the save was damaged; a backup was restored
            RestoredMissing, // the save was missing; a backup was restored
            Reset,           // the save was damaged and no backup was readable: a new game
            ResetMissing,    // the save was missing and no backup was readable: a new game
            InUse,           // another running copy holds the save: nothing here is saved
            CannotSave,      // writing fails (full disk, read-only storage); retried
        };
        Kind kind;
        std::string text;
        std::string backupTime;  // when the restored backup was made (Restored*)
        std::string keptAs;      // where the damaged save was kept (Restored, Reset), if anywhere
    };
    std::optional<Notice> takeNotice();
    // For session recordings, where notices count as something that happened to the game:
    // every waiting notice taken out at once, a notice put at the back of the queue, and a
    // filter that sees each new notice as it is made and drops it by returning false.
    std::vector<Notice> takeNotices();
    void postNotice(Notice notice) { notices_.push_back(std::move(notice)); }
    using NoticeFilter = std::function<bool(const Notice&)>;
    void setNoticeFilter(NoticeFilter filter) { noticeFilter_ = std::move(filter); }
    OpenState openState() const { return state_; }
    bool writable() const { return db_ != nullptr && !readOnly_; }

    std::string path() const;
    std::string backupDir() const;
    // Backup files, oldest first.
    std::vector<std::string> backupFiles() const;

private:
    using Value = std::variant<int64_t, std::string>;
    enum class Check { Good, Damaged, Unusable, Busy };

    void open();
    bool reopen();
    void becomeUnavailable(const std::string& why);
    void becomeInUseElsewhere();
    Check openExisting();
    bool createFresh();
    bool restoreNewestBackup(std::string& restoredFrom);
    bool moveAside(std::string& movedTo);
    void pruneBackups();
    void loadValues();
    bool prepare();
    void closeDb();
    bool set(std::string_view key, Value value);
    bool writeOne(const std::string& key, const std::optional<Value>& value);
    bool writePending();
    void writeFailed(const char* what);
    void addNotice(Notice notice);

    void endBatch();

    Options opt_;
    int batchDepth_ = 0;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    bool readOnly_ = false;
    OpenState state_ = OpenState::Opened;
    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, std::optional<Value>, std::less<>> pending_;  // nullopt: removal
    std::deque<Notice> notices_;
    NoticeFilter noticeFilter_;
    bool warnedWriteFailure_ = false;
    bool changedSinceBackup_ = false;
    double playTime_ = 0;
    double lastBackupAt_ = 0;
    double lastRetryAt_ = 0;
    double retryInterval_ = 2;
    bool failing_ = false;
    std::string lastError_;
};

}  // namespace engine
