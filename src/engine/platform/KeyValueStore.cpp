/*
 * Keeps a key/value table in memory and mirrors it to an SQLite file. Reads are answered from
 * values_ alone; a change goes into values_ and then straight to the file, or into pending_ while
 * a batch is open, older changes wait or the file cannot be written. open() settles on the
 * existing file, a backup, a new store or memory only. tick() drives retries and periodic backups
 * by accumulated play time. New stores, restores and backups are built under a temporary name and
 * renamed into place.
 */
#include "engine/platform/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The value column has no declared type, so SQLite keeps integers as integers and text as text;
// loadValues() relies on that to give each value its kind back.
constexpr const char* kSchema = "CREATE TABLE prefs(key TEXT PRIMARY KEY, value)";
constexpr double kMaxRetryInterval = 60;
// A checkpoint every 12 pages of log; the log file is cut back to 64 KiB after one.
constexpr int kCheckpointPages = 12;
constexpr int kWalLimitBytes = 65536;

// The %s is filled by restoredNotice() with "on" and a time, or with "earlier" when the time is
// unknown.
constexpr const char* kNoticeRestored =
    "Your saved progress was damaged, so it was restored from a backup made %s. "
    "Progress from the last few minutes may be missing.";
constexpr const char* kNoticeMissingRestored =
    "Your saved progress could not be found, so it was restored from a backup made %s. "
    "Progress from the last few minutes may be missing.";
constexpr const char* kNoticeReset =
    "Your saved progress was damaged and no backup was readable, so a new game was started. "
    "The damaged file was kept in the game's data folder.";
constexpr const char* kNoticeResetMissing =
    "Your saved progress could not be found and no backup was readable, so a new game was started.";
constexpr const char* kNoticeInUse =
    "The game is already running with this save, so progress made in this window won't be saved. "
    "Close the other copy and start again to keep playing.";
constexpr const char* kNoticeCannotSave =
    "Your progress can't be saved right now: the device may be full or its storage read-only. "
    "The game keeps running and keeps trying to save.";

// Owns a database handle until release(). SQLite can hand out a handle even when opening fails, so
// the destructor closes that one as well.
struct Connection {
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    sqlite3* db = nullptr;
    ~Connection() {
        if (db) sqlite3_close_v2(db);
    }
    // Has to be called before the same Connection is opened again, because openConnection()
    // overwrites db without closing the old handle.
    sqlite3* release() {
        sqlite3* d = db;
        db = nullptr;
        return d;
    }
};

// Finalizing null does nothing, so a statement whose prepare failed needs no special case.
struct Statement {
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* st = nullptr;
    ~Statement() { sqlite3_finalize(st); }
};

// Extended result codes carry the primary code in their low byte: 267 & 0xff is 11,
// SQLITE_CORRUPT.
bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// NOMUTEX leaves out SQLite's own locking, so a connection must not be used by two threads at
// once. A locked file is waited for up to 200 ms before SQLITE_BUSY comes back.
int openConnection(const std::string& path, int flags, const std::string& vfs, Connection& c) {
    int rc = sqlite3_open_v2(path.c_str(), &c.db, flags | SQLITE_OPEN_NOMUTEX, vfs.empty() ? nullptr : vfs.c_str());
    if (c.db) sqlite3_busy_timeout(c.db, 200);
    return rc;
}

std::string errorText(sqlite3* db, int rc) {
    return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}

// SQLITE_OK and "ok" for a sound file; otherwise the failing code (SQLITE_CORRUPT for a failed check).
int checkIntegrity(sqlite3* db, std::string& why) {
    Statement s;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s.st, nullptr);
    if (rc != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        return rc;
    }
    rc = sqlite3_step(s.st);
    if (rc != SQLITE_ROW) {
        why = sqlite3_errmsg(db);
        // A check that ends without giving even one row counts as corruption.
        return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    }
    const char* first = reinterpret_cast<const char*>(sqlite3_column_text(s.st, 0));
    if (first && std::string_view(first) == "ok") return SQLITE_OK;
    why = std::string("integrity check: ") + (first ? first : "?");
    return SQLITE_CORRUPT;
}

// SQLITE_OK when the prefs table can be read; a missing table counts as damage.
int checkTable(sqlite3* db, std::string& why) {
    Statement s;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs LIMIT 1", -1, &s.st, nullptr);
    if (rc != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        // A missing table shows up at prepare time as the general SQLITE_ERROR; it is recoded so
        // that isDamage() recognises it. Other codes, such as busy, pass through.
        return (rc & 0xff) == SQLITE_ERROR ? SQLITE_CORRUPT : rc;
    }
    rc = sqlite3_step(s.st);
    // SQLITE_DONE means an empty table, which is a valid store.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db);
        return rc;
    }
    return SQLITE_OK;
}

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// A rename survives a power cut only once the directory entry is on disk too. Failure is ignored,
// as the rename itself has already taken effect.
void syncDir(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Does not follow links, so a symlink whose target is gone still counts as something in the way.
bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

void removeFile(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

// Percent-encodes the path so that characters such as '?' or '#' are not read as URI syntax: a
// space (0x20) becomes "%20". With immutable=1 SQLite takes no locks and ignores the -wal file.
std::string immutableUri(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    // The byte has to be unsigned: isalnum is undefined for negative values, and the shift below
    // would give a negative index.
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += char(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

std::string localStamp(int64_t t, const char* format) {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

// Uses the file's modification time; an empty result makes the notice say "earlier".
std::string madeAt(const std::string& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? localStamp(st.st_mtime, "%Y-%m-%d %H:%M") : std::string();
}

KeyValueStore::Notice restoredNotice(KeyValueStore::Notice::Kind kind, const std::string& from,
                                     const std::string& keptAs) {
    const std::string when = madeAt(from);
    char buf[512];
    std::snprintf(buf, sizeof buf, kind == KeyValueStore::Notice::Kind::Restored ? kNoticeRestored : kNoticeMissingRestored,
                  when.empty() ? "earlier" : ("on " + when).c_str());
    return {kind, buf, when, keptAs};
}

}  // namespace

namespace {
KeyValueStore::Options inDir(std::string dir) {
    KeyValueStore::Options o;
    o.dir = std::move(dir);
    return o;
}
}  // namespace

KeyValueStore::KeyValueStore(std::string dir) : KeyValueStore(inDir(std::move(dir))) {}

KeyValueStore::KeyValueStore(Options options) : opt_(std::move(options)) {
    // Trailing slashes are cut so that paths join cleanly: "saves//" becomes "saves", while the
    // size test leaves "/" alone.
    if (opt_.dir.empty()) opt_.dir = ".";
    while (opt_.dir.size() > 1 && opt_.dir.back() == '/') opt_.dir.pop_back();
    retryInterval_ = opt_.retryIntervalSeconds;
    open();
}

KeyValueStore::~KeyValueStore() {
    // A last attempt, which may even reopen the file. If a batch is still open, writePending()
    // refuses and its changes are reported as lost.
    if (!pending_.empty() && !writePending())
        Log::error("store: " + std::to_string(pending_.size()) + " changes could not be saved before closing (" +
                   lastError_ + ")");
    closeDb();
}

std::string KeyValueStore::path() const { return opt_.dir + "/" + opt_.fileName; }
std::string KeyValueStore::backupDir() const { return opt_.dir + "/backups"; }

// Returns the backups from oldest to newest. For a file name of "save.db" the stem is "save-", and
// "save-00000012.db" is taken as number 12; names with anything but digits in that place are
// passed over.
std::vector<std::string> KeyValueStore::backupFiles() const {
    std::string stem = fs::path(opt_.fileName).stem().string() + "-";
    std::vector<std::pair<unsigned long long, std::string>> found;
    std::error_code ec;
    for (fs::directory_iterator it(backupDir(), ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() <= stem.size() + 3 || name.compare(0, stem.size(), stem) != 0 ||
            name.compare(name.size() - 3, 3, ".db") != 0)
            continue;
        std::string digits = name.substr(stem.size(), name.size() - stem.size() - 3);
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        found.emplace_back(std::stoull(digits), it->path().string());
    }
    // Sorted by number, not by name, so 100000000 comes after 99999999 although its text sorts
    // first.
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (auto& f : found) out.push_back(f.second);
    return out;
}

void KeyValueStore::addNotice(Notice notice) {
    // A filter that answers false keeps the notice out of both the log and the queue.
    if (noticeFilter_ && !noticeFilter_(notice)) return;
    Log::warn("store: telling the player: " + notice.text);
    notices_.push_back(std::move(notice));
}

std::vector<KeyValueStore::Notice> KeyValueStore::takeNotices() {
    std::vector<Notice> out(std::make_move_iterator(notices_.begin()), std::make_move_iterator(notices_.end()));
    notices_.clear();
    return out;
}

std::optional<KeyValueStore::Notice> KeyValueStore::takeNotice() {
    if (notices_.empty()) return std::nullopt;
    Notice n = std::move(notices_.front());
    notices_.pop_front();
    return n;
}

// --- opening ---

void KeyValueStore::open() {
    // reopen() comes through here as well; it sets the waiting changes aside first and lays them
    // over the loaded values afterwards.
    values_.clear();
    std::error_code ec;
    fs::create_directories(opt_.dir, ec);
    if (!fs::is_directory(opt_.dir, ec)) {
        becomeUnavailable("the folder " + opt_.dir + " cannot be created");
        return;
    }
    // Left by a creation or restore that was cut short; never player data on its own.
    removeFile(path() + ".new");
    removeFile(path() + ".new-journal");

    if (!exists(path())) {
        // Existing backups prove that there was a save once, which separates a first start from a
        // loss the player must hear about.
        bool hadBackups = !backupFiles().empty();
        if (hadBackups) {
            std::string movedTo;
            // A log left without its database must not be paired with the restored file, so it is
            // moved away first.
            if (exists(path() + "-wal") || exists(path() + "-shm")) moveAside(movedTo);
            std::string from;
            if (restoreNewestBackup(from)) {
                state_ = OpenState::Restored;
                Log::error("store: " + path() + " is missing; restored " + from);
                addNotice(restoredNotice(Notice::Kind::RestoredMissing, from, movedTo));
                return;
            }
        }
        if (createFresh()) {
            state_ = hadBackups ? OpenState::ResetAfterDamage : OpenState::Created;
            if (hadBackups) {
                Log::error("store: " + path() + " is missing and no backup is readable; started a new store");
                addNotice({Notice::Kind::ResetMissing, kNoticeResetMissing, {}, {}});
            }
            return;
        }
        becomeUnavailable("a new store cannot be created in " + opt_.dir + " (" + lastError_ + ")");
        return;
    }

    // A folder (or anything else that is not a file) where the save belongs can never be
    // opened: it is moved aside like a damaged save, so the game can save again.
    std::error_code typeEc;
    const bool inTheWay = !fs::is_regular_file(fs::status(path(), typeEc));
    if (inTheWay) lastError_ = "not a file";
    switch (inTheWay ? Check::Damaged : openExisting()) {
        case Check::Good:
            state_ = OpenState::Opened;
            if (writable()) pruneBackups();  // a backup cut short before its pruning
            return;
        case Check::Unusable:
            becomeUnavailable(path() + " cannot be opened (" + lastError_ + ")");
            return;
        // A locked file belongs to a running copy and is neither moved aside nor replaced.
        case Check::Busy:
            becomeInUseElsewhere();
            return;
        case Check::Damaged:
            break;
    }
    // Copied now because moving the file and restoring a backup both overwrite lastError_.
    const std::string why = lastError_;
    std::string movedTo;
    if (!moveAside(movedTo)) {
        becomeUnavailable(path() + " is damaged (" + why + ") and cannot be moved aside");
        return;
    }
    std::string from;
    if (restoreNewestBackup(from)) {
        state_ = OpenState::Restored;
        Log::error("store: " + path() + " was damaged (" + why + "); kept as " + movedTo + ", restored " + from);
        addNotice(restoredNotice(Notice::Kind::Restored, from, movedTo));
        return;
    }
    if (createFresh()) {
        state_ = OpenState::ResetAfterDamage;
        Log::error("store: " + path() + " was damaged (" + why + "); kept as " + movedTo +
                   "; no good backup, started a new store");
        addNotice({Notice::Kind::Reset, kNoticeReset, {}, movedTo});
        return;
    }
    becomeUnavailable("a new store cannot be created in " + opt_.dir + " (" + lastError_ + ")");
}

// Tries read-write, then read-only, then an immutable read of the main file alone. Only
// Check::Good leaves db_, the prepared statements and values_ set up; on the other results the
// handle is closed on return, so the caller can move the file.
KeyValueStore::Check KeyValueStore::openExisting() {
    closeDb();
    Connection c;
    int rc = openConnection(path(), SQLITE_OPEN_READWRITE, opt_.vfs, c);
    if (rc == SQLITE_OK && sqlite3_db_readonly(c.db, "main") == 0) {
        // The running game owns its save: no lock calls per change, and a second copy of
        // the game cannot write over it. Set before the first read, so the WAL index
        // lives in memory and no -shm file is needed.
        exec(c.db, "PRAGMA locking_mode=EXCLUSIVE");
    }
    if (rc != SQLITE_OK) {
        lastError_ = errorText(c.db, rc);
        // Damage is reported at once, since opening the same file in another mode would not mend
        // it.
        if (isDamage(rc)) return Check::Damaged;
        sqlite3_close_v2(c.release());
        rc = openConnection(path(), SQLITE_OPEN_READONLY, opt_.vfs, c);
    }
    // SQLite reads little or nothing when opening, so a file that is no database, or is locked by
    // someone else, usually shows itself only here.
    if (rc == SQLITE_OK) rc = checkIntegrity(c.db, lastError_);
    // Has to come before the immutable attempt below: that one ignores locks and would accept a
    // file another copy is writing.
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) return Check::Busy;
    if (rc != SQLITE_OK && !isDamage(rc)) {
        // A read-only folder cannot hold the WAL's side files; read the main file as it is.
        lastError_ = errorText(c.db, rc);
        sqlite3_close_v2(c.release());
        if (exists(path() + "-wal")) Log::warn("store: reading " + path() + " without its unreadable -wal file");
        rc = openConnection(immutableUri(path()), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, opt_.vfs, c);
        if (rc == SQLITE_OK) rc = checkIntegrity(c.db, lastError_);
    }
    if (rc == SQLITE_OK) rc = checkTable(c.db, lastError_);
    if (rc != SQLITE_OK) return isDamage(rc) ? Check::Damaged : Check::Unusable;

    // SQLite is asked because a read-write open can quietly end up read-only when the file is
    // write-protected.
    readOnly_ = sqlite3_db_readonly(c.db, "main") == 1;
    if (!readOnly_) {
        // WAL: a commit is one append to the log; NORMAL: no fsync per commit (see the header).
        if (!exec(c.db, "PRAGMA journal_mode=WAL")) Log::warn("store: WAL mode refused: " + errorText(c.db, 0));
        exec(c.db, "PRAGMA synchronous=NORMAL");
        // The log is copied back into the file every few changes and then reused from its
        // start, kept at its size rather than grown: the save needs little more space than
        // itself, so a nearly full disk still takes every change.
        exec(c.db, ("PRAGMA wal_autocheckpoint=" + std::to_string(kCheckpointPages)).c_str());
        exec(c.db, ("PRAGMA journal_size_limit=" + std::to_string(kWalLimitBytes)).c_str());
    }
    db_ = c.release();
    if (!prepare()) {
        lastError_ = sqlite3_errmsg(db_);
        closeDb();
        return Check::Unusable;
    }
    loadValues();
    // Still Good, because the saved values can be shown and played with; this call tells the
    // player that changes will not last.
    if (readOnly_) writeFailed("the save file is read-only");
    return Check::Good;
}

// The two statements are kept for as long as the connection, which is what the persistent flag
// hints to SQLite; closeDb() finalizes them. The first one inserts a key or replaces its value.
bool KeyValueStore::prepare() {
    const unsigned flags = SQLITE_PREPARE_PERSISTENT;
    return sqlite3_prepare_v3(db_,
                              "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                              "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                              -1, flags, &upsert_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, flags, &erase_, nullptr) == SQLITE_OK;
}

// Reads from whatever connection db_ holds at the moment, which lets the fallbacks below lend it a
// backup. A null value counts as an absent key, and kinds other than integer are read as text, so
// a stored 1.5 becomes "1.5".
void KeyValueStore::loadValues() {
    values_.clear();
    Statement s;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &s.st, nullptr) != SQLITE_OK) return;
    while (sqlite3_step(s.st) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(s.st, 0));
        // The byte count is asked for after the text, when it gives the length of the converted
        // form; passing it on keeps any zero bytes inside the key.
        std::string key(k ? k : "", size_t(sqlite3_column_bytes(s.st, 0)));
        switch (sqlite3_column_type(s.st, 1)) {
            case SQLITE_INTEGER:
                values_[key] = int64_t(sqlite3_column_int64(s.st, 1));
                break;
            case SQLITE_NULL:
                break;
            default: {
                const char* v = reinterpret_cast<const char*>(sqlite3_column_text(s.st, 1));
                values_[key] = std::string(v ? v : "", size_t(sqlite3_column_bytes(s.st, 1)));
            }
        }
    }
}

// Statements go before the connection they belong to. Everything is set back to null, so calling
// this twice does no harm.
void KeyValueStore::closeDb() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = erase_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    readOnly_ = false;
}

bool KeyValueStore::createFresh() {
    const std::string tmp = path() + ".new";
    removeFile(tmp);
    removeFile(tmp + "-journal");
    {
        // This scope closes the connection before the rename, so SQLite is finished with the file
        // and its journal by then.
        Connection c;
        int rc = openConnection(tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, opt_.vfs, c);
        if (rc != SQLITE_OK || !exec(c.db, kSchema)) {
            lastError_ = errorText(c.db, rc);
            sqlite3_close_v2(c.release());
            removeFile(tmp);
            return false;
        }
    }
    // Only a complete file, table included, ever carries the real name.
    std::error_code ec;
    fs::rename(tmp, path(), ec);
    if (ec) {
        lastError_ = ec.message();
        removeFile(tmp);
        return false;
    }
    syncDir(opt_.dir);
    // The new file goes through the ordinary opening, which gives it the same checks, locking and
    // log settings as an old one.
    return openExisting() == Check::Good;
}

// Goes from the newest backup to the oldest and skips those that fail their checks. The chosen one
// is copied, never moved, so it stays available as a backup; restoredFrom is set only on success.
bool KeyValueStore::restoreNewestBackup(std::string& restoredFrom) {
    auto files = backupFiles();
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        const std::string& file = *it;
        Connection src;
        std::string why;
        int rc = openConnection(file, SQLITE_OPEN_READONLY, opt_.vfs, src);
        if (rc == SQLITE_OK) rc = checkIntegrity(src.db, why);
        if (rc == SQLITE_OK) rc = checkTable(src.db, why);
        if (rc != SQLITE_OK) {
            Log::warn("store: backup " + file + " is not usable (" + (why.empty() ? errorText(src.db, rc) : why) + ")");
            continue;
        }
        const std::string tmp = path() + ".new";
        removeFile(tmp);
        bool copied = false;
        {
            Connection dst;
            if (openConnection(tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, opt_.vfs, dst) == SQLITE_OK) {
                sqlite3_backup* b = sqlite3_backup_init(dst.db, "main", src.db, "main");
                if (b) {
                    int step = sqlite3_backup_step(b, -1);
                    // finish() stands first because it frees the backup object and must run even
                    // when the step failed. SQLITE_DONE means that every page was copied.
                    copied = sqlite3_backup_finish(b) == SQLITE_OK && step == SQLITE_DONE;
                }
                if (!copied) lastError_ = sqlite3_errmsg(dst.db);
            }
        }
        std::error_code ec;
        if (copied) fs::rename(tmp, path(), ec);
        if (!copied || ec) {
            if (ec) lastError_ = ec.message();
            removeFile(tmp);
            return false;  // the folder refuses writes; another backup would fare no better
        }
        syncDir(opt_.dir);
        // If the restored file still does not open properly, the loop goes on, and the next older
        // copy is renamed over it.
        if (openExisting() == Check::Good) {
            restoredFrom = file;
            // The store now equals a backup that exists, so no new one is due until something
            // changes.
            changedSinceBackup_ = false;
            return true;
        }
    }
    return false;
}

bool KeyValueStore::moveAside(std::string& movedTo) {
    const std::string stamp = localStamp(Clock::current().now(), "%Y%m%d-%H%M%S");
    std::string target = path() + ".damaged-" + stamp;
    // Two moves within one second would get the same name, so the second ends in "-2" and the
    // third in "-3". The log's name is tested too, because a log may have been kept without its
    // main file.
    for (int n = 2; exists(target) || exists(target + "-wal"); ++n)
        target = path() + ".damaged-" + stamp + "-" + std::to_string(n);
    std::error_code ec;
    // The main file can be absent when open() calls this only to clear away a leftover log.
    if (exists(path())) {
        fs::rename(path(), target, ec);
        if (ec) {
            lastError_ = ec.message();
            return false;
        }
    }
    // Named so that sqlite3 opens the kept file together with its log.
    for (const char* ext : {"-wal", "-shm"})
        if (exists(path() + ext)) fs::rename(path() + ext, target + ext, ec);
    syncDir(opt_.dir);
    movedTo = target;
    return true;
}

void KeyValueStore::becomeUnavailable(const std::string& why) {
    closeDb();
    state_ = OpenState::Unavailable;
    lastError_ = why;
    // Serve the newest readable copy so the player does not see an empty game.
    auto files = backupFiles();
    // Goes on to older copies until one yields values, so an empty or unreadable backup does not
    // end the search.
    for (auto it = files.rbegin(); it != files.rend() && values_.empty(); ++it) {
        Connection c;
        std::string ignored;
        if (openConnection(*it, SQLITE_OPEN_READONLY, opt_.vfs, c) != SQLITE_OK ||
            checkIntegrity(c.db, ignored) != SQLITE_OK)
            continue;
        // Lends the connection to loadValues(), which reads db_; swapping back leaves db_ null
        // again and lets c close the backup.
        std::swap(db_, c.db);
        loadValues();
        std::swap(db_, c.db);
    }
    writeFailed("saving is not possible");
}

void KeyValueStore::becomeInUseElsewhere() {
    closeDb();
    // In this state writePending() returns before it would reopen the file, so this copy's changes
    // stay in memory for the whole run.
    state_ = OpenState::InUseElsewhere;
    Log::warn("store: " + path() + " is held by another running copy of the game; this one will not write");
    // What the other copy last checkpointed; good enough to show, never written back.
    Connection c;
    std::string ignored;
    // The immutable open takes no locks, which is why it can read a file that the other copy holds
    // exclusively.
    if (openConnection(immutableUri(path()), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, opt_.vfs, c) == SQLITE_OK &&
        checkIntegrity(c.db, ignored) == SQLITE_OK) {
        std::swap(db_, c.db);
        loadValues();
        std::swap(db_, c.db);
    }
    addNotice({Notice::Kind::InUse, kNoticeInUse, {}, {}});
}

bool KeyValueStore::reopen() {
    auto pending = std::move(pending_);
    // A moved-from container has no guaranteed content, so it is emptied before open() runs.
    pending_.clear();
    open();
    // Waiting changes win over the file: if it holds coins = 5 while coins = 8 and a removal of
    // lamp wait, values_ ends up with 8 and no lamp.
    for (auto& [key, value] : pending) {
        if (value) values_[key] = *value;
        else values_.erase(key);
    }
    pending_ = std::move(pending);
    return writable();
}

// --- reading ---

int64_t KeyValueStore::getInt(std::string_view key, int64_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // Text is not parsed: a stored "12" gives the fallback. getString() does convert the other
    // way, so a stored 12 reads as "12".
    if (auto* v = std::get_if<int64_t>(&it->second)) return *v;
    return fallback;
}

std::string KeyValueStore::getString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::to_string(std::get<int64_t>(it->second));
}

bool KeyValueStore::has(std::string_view key) const { return values_.find(key) != values_.end(); }

bool KeyValueStore::isInteger(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<int64_t>(it->second);
}

std::vector<std::string> KeyValueStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (auto& [k, v] : values_) out.push_back(k);
    return out;
}

// --- writing ---

KeyValueStore::Transaction::Transaction(KeyValueStore& store) : store_(&store) { ++store.batchDepth_; }

KeyValueStore::Transaction::~Transaction() {
    if (store_) store_->endBatch();
}

void KeyValueStore::endBatch() {
    // Only the outermost batch writes: with two nested, the first end takes the depth from 2 to 1
    // and returns, the second reaches 0 and saves everything in one transaction.
    if (batchDepth_ <= 0 || --batchDepth_ > 0) return;
    // Without a writable file the batch waits in memory like any change (the player
    // was told when the store opened).
    if (!pending_.empty() && writable()) writePending();
}

bool KeyValueStore::setInt(std::string_view key, int64_t value) { return set(key, Value(value)); }

bool KeyValueStore::setString(std::string_view key, std::string_view value) {
    return set(key, Value(std::string(value)));
}

// Updates memory first, so readers see the new value even if saving fails. A true result means
// that it is on disk or collected by an open batch; false means that it waits in pending_.
bool KeyValueStore::set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // An equal value is skipped when nothing waits or, inside a batch, when this key does not
        // wait. Outside a batch, setting the same value while changes wait goes on, to try writing
        // them again.
        if (it->second == value && (pending_.empty() || (batchDepth_ > 0 && pending_.find(key) == pending_.end())))
            return true;  // already stored as it is
        it->second = value;
    } else {
        it = values_.emplace(std::string(key), value).first;
    }
    if (batchDepth_ > 0) {
        pending_[it->first] = std::move(value);
        return true;
    }
    // With older changes waiting, a new one has to join them. If coins = 5 waited and 6 went
    // straight to the file, the next retry would put 5 back.
    if (!pending_.empty() || !writable()) {
        pending_[it->first] = std::move(value);
        return writable() && writePending();
    }
    if (writeOne(it->first, value)) {
        changedSinceBackup_ = true;
        return true;
    }
    // Queued before writeFailed(), so that the count it logs includes this change.
    pending_[it->first] = std::move(value);
    writeFailed("a change could not be written");
    return false;
}

bool KeyValueStore::remove(std::string_view key) {
    auto it = values_.find(key);
    // There is nothing to remove, but outside a batch the result still says whether everything is
    // on disk, so waiting changes are tried first.
    if (it == values_.end()) return batchDepth_ > 0 || pending_.empty() || writePending();
    // Copied before the erase, which destroys the stored key.
    std::string k = it->first;
    values_.erase(it);
    if (batchDepth_ > 0) {
        // An empty optional in pending_ stands for a removal; writeOne() picks the delete
        // statement for it.
        pending_[k] = std::nullopt;
        return true;
    }
    if (!pending_.empty() || !writable()) {
        pending_[k] = std::nullopt;
        return writable() && writePending();
    }
    if (writeOne(k, std::nullopt)) {
        changedSinceBackup_ = true;
        return true;
    }
    pending_[k] = std::nullopt;
    writeFailed("a removal could not be written");
    return false;
}

bool KeyValueStore::writeOne(const std::string& key, const std::optional<Value>& value) {
    sqlite3_stmt* st = value ? upsert_ : erase_;
    // SQLITE_STATIC makes SQLite use the caller's bytes without copying them. Key and value
    // outlive the step, and the bindings are cleared before returning.
    sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_STATIC);
    if (value) {
        if (auto* i = std::get_if<int64_t>(&*value)) {
            sqlite3_bind_int64(st, 2, *i);
        } else {
            const std::string& s = std::get<std::string>(*value);
            sqlite3_bind_text64(st, 2, s.c_str(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
    }
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc == SQLITE_DONE) return true;
    lastError_ = sqlite3_errmsg(db_);
    // Some errors, such as a full disk, may make SQLite roll back by itself. Autocommit is off
    // only while a transaction is still open, so this avoids a second rollback.
    if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
    return false;
}

// Writes all waiting changes or none. pending_ is emptied only after the commit, so a failure at
// any step leaves the full set for the next try.
bool KeyValueStore::writePending() {
    if (pending_.empty()) return true;
    if (batchDepth_ > 0) return false;  // half an action is never written
    if (state_ == OpenState::InUseElsewhere) return false;
    // Without a writable file the whole opening is tried again, so saving can resume once the
    // folder or disk allows it.
    if (!writable() && !reopen()) return false;
    if (pending_.empty()) return true;
    // IMMEDIATE takes the write lock at the start, so a lock conflict shows up before any change
    // is applied.
    bool ok = exec(db_, "BEGIN IMMEDIATE");
    if (!ok) lastError_ = sqlite3_errmsg(db_);
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) ok = writeOne(it->first, it->second);
    if (ok && !exec(db_, "COMMIT")) {
        ok = false;
        lastError_ = sqlite3_errmsg(db_);
    }
    if (!ok) {
        if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
        writeFailed("changes could not be written");
        return false;
    }
    pending_.clear();
    changedSinceBackup_ = true;
    retryInterval_ = opt_.retryIntervalSeconds;
    if (failing_) Log::info("store: saving works again; every change is on disk");
    failing_ = false;
    return true;
}

void KeyValueStore::writeFailed(const char* what) {
    // Logs once per run of failures, as failing_ is cleared by the next successful write. The
    // player's notice has its own flag, which a success does not clear, so it is not repeated.
    if (!failing_)
        Log::warn(std::string("store: ") + what + " (" + lastError_ + "); " + std::to_string(pending_.size()) +
                  " changes kept in memory and retried");
    failing_ = true;
    if (!warnedWriteFailure_) {
        warnedWriteFailure_ = true;
        addNotice({Notice::Kind::CannotSave, kNoticeCannotSave, {}, {}});
    }
}

bool KeyValueStore::flush() {
    // Any flush, not just one from tick(), restarts the wait until the next automatic retry.
    lastRetryAt_ = playTime_;
    return writePending();
}

// --- backups ---

bool KeyValueStore::backup() {
    // Set before the outcome is known, so after a failure tick() waits a full interval before
    // trying again.
    lastBackupAt_ = playTime_;
    if (!pending_.empty() && !flush()) return false;  // a copy now would miss what the player has
    if (!writable()) return false;
    auto files = backupFiles();
    // An unchanged store needs no second copy, unless there is no backup at all yet.
    if (!changedSinceBackup_ && !files.empty()) return true;

    std::error_code ec;
    fs::create_directories(backupDir(), ec);
    const std::string tmp = backupDir() + "/" + fs::path(opt_.fileName).stem().string() + ".tmp";
    for (const char* ext : {"", "-journal", "-wal", "-shm"}) removeFile(tmp + ext);
    bool ok = false;
    std::string why;
    {
        Connection dst;
        int rc = openConnection(tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, opt_.vfs, dst);
        if (rc == SQLITE_OK) {
            // Copies through the live connection, so changes still in the write-ahead log are
            // included; copying the file itself would miss them.
            sqlite3_backup* b = sqlite3_backup_init(dst.db, "main", db_, "main");
            if (b) {
                int step = sqlite3_backup_step(b, -1);
                ok = sqlite3_backup_finish(b) == SQLITE_OK && step == SQLITE_DONE;
            }
            // A plain single file, checked before it can replace an older copy.
            ok = ok && exec(dst.db, "PRAGMA journal_mode=DELETE") && checkIntegrity(dst.db, why) == SQLITE_OK;
        }
        if (!ok && why.empty()) why = errorText(dst.db, rc);
    }
    if (ok) {
        unsigned long long next = 1;
        if (!files.empty()) {
            // files is sorted by number, so the last one is the highest: "save-00000012" gives 12
            // after its last dash, and the new backup becomes "save-00000013.db".
            std::string name = fs::path(files.back()).stem().string();
            next = std::stoull(name.substr(name.rfind('-') + 1)) + 1;
        }
        char name[64];
        std::snprintf(name, sizeof name, "-%08llu.db", next);
        const std::string target = backupDir() + "/" + fs::path(opt_.fileName).stem().string() + name;
        fs::rename(tmp, target, ec);
        ok = !ec;
        if (ec) why = ec.message();
    }
    if (!ok) {
        for (const char* ext : {"", "-journal", "-wal", "-shm"}) removeFile(tmp + ext);
        Log::warn("store: backup failed (" + why + ")");
        return false;
    }
    syncDir(backupDir());
    pruneBackups();
    // Cleared only once the copy carries its final name; after a failure the changes still count
    // as not backed up.
    changedSinceBackup_ = false;
    Log::debug("store: backup written");
    return true;
}

// Keeps the newest backups until as many good ones as asked for are newer than an old one:
// an unreadable copy (after a reset, all of them) may still hold progress worth rescuing by
// hand, so only good copies ever push it out.
void KeyValueStore::pruneBackups() {
    auto files = backupFiles();
    const size_t keep = size_t(std::max(opt_.keepBackups, 1));
    if (files.size() <= keep) return;
    size_t good = 0;
    // Walks from newest to oldest. With keep = 2 and backups 1 to 5, of which 4 is unreadable, 5
    // and 3 count as good, 4 stays uncounted, and 2 and 1 are removed.
    for (size_t i = files.size(); i-- > 0;) {
        if (good >= keep) {
            removeFile(files[i]);
            continue;
        }
        Connection c;
        std::string ignored;
        if (openConnection(files[i], SQLITE_OPEN_READONLY, opt_.vfs, c) == SQLITE_OK &&
            checkIntegrity(c.db, ignored) == SQLITE_OK && checkTable(c.db, ignored) == SQLITE_OK)
            ++good;
    }
}

void KeyValueStore::tick(double dtSeconds) {
    playTime_ += dtSeconds;
    // Retries and backups both wait for the batch to end, since half an action must not reach the
    // disk.
    if (batchDepth_ > 0) return;
    if (!pending_.empty() && playTime_ - lastRetryAt_ >= retryInterval_) {
        // Each failure doubles the wait up to the ceiling: starting from 5 seconds it goes 10, 20,
        // 40, then 60. A successful write sets it back to the configured value.
        if (!flush()) retryInterval_ = std::min(retryInterval_ * 2, kMaxRetryInterval);
    }
    // Checked after the retry, so changes written a moment ago can go into a backup in the same
    // tick.
    if (changedSinceBackup_ && playTime_ - lastBackupAt_ >= opt_.backupIntervalSeconds) backup();
}

}  // namespace engine
