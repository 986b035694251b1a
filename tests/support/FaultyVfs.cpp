/*
 * Wraps SQLite's default VFS so that tests can refuse changes, cap the free space, open files
 * read-only or watch changes before they reach the disk. Opening a file puts the base VFS's own
 * file object right behind a small wrapper, and calls on the wrapper are forwarded to it. The
 * switches are process-wide: read-only acts on opening, deleting and access checks, the others on
 * changes to files that are open. name() must have run before the base VFS is known.
 */
#include "support/FaultyVfs.h"

#include <sqlite3.h>

#include <atomic>
#include <string>

namespace testsupport {

namespace {

std::atomic<bool> g_full{false};
std::atomic<bool> g_readOnly{false};
std::atomic<int> g_refused{0};
// Negative means no limit, so the accounting tests for >= 0 before it touches the value.
std::atomic<int64_t> g_space{-1};
sqlite3_vfs* g_base = nullptr;
sqlite3_vfs g_vfs;
FaultyVfs::WriteHook g_hook;

struct File {
    // Must stay the first member: SQLite only knows a sqlite3_file*, and self() casts that same
    // address back to File.
    sqlite3_file base;
    const char* name;
    // The base VFS's file object starts directly after this struct, in the same block that SQLite
    // allocates from szOsFile.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
File* self(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
sqlite3_file* real(sqlite3_file* f) { return self(f)->real(); }
const sqlite3_io_methods* m(sqlite3_file* f) { return real(f)->pMethods; }

int refuse() {
    ++g_refused;
    return SQLITE_FULL;
}

int xClose(sqlite3_file* f) { return m(f)->xClose(real(f)); }
int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 off) { return m(f)->xRead(real(f), p, n, off); }
void before(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    // Temporary files have no name in SQLite, so their changes go unreported.
    if (g_hook && self(f)->name) g_hook(self(f)->name, p, n, off);
}
sqlite3_int64 sizeOf(sqlite3_file* f) {
    sqlite3_int64 size = 0;
    return m(f)->xFileSize(real(f), &size) == SQLITE_OK ? size : 0;
}
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    // The hook runs ahead of the limits, so it also sees writes that are then refused.
    before(f, p, n, off);
    if (g_full) return refuse();
    if (g_space >= 0) {
        // Only bytes past the current end cost space. With 100 bytes left, a 4096-byte write at
        // offset 4096 of a 4096-byte file needs 4096 and is refused, while the same write at
        // offset 0 grows nothing and passes.
        const sqlite3_int64 growth = off + n - sizeOf(f);
        if (growth > 0) {
            if (growth > g_space) return refuse();
            g_space -= growth;
        }
    }
    return m(f)->xWrite(real(f), p, n, off);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    before(f, nullptr, 0, size);
    if (g_full) return refuse();
    // The size has to be read before the cut, since the difference is what gets credited: 8192 cut
    // to 4096 returns 4096 bytes.
    const sqlite3_int64 was = sizeOf(f);
    const int rc = m(f)->xTruncate(real(f), size);
    if (rc == SQLITE_OK && g_space >= 0 && was > size) g_space += was - size;
    return rc;
}
int xSync(sqlite3_file* f, int flags) {
    before(f, nullptr, 0, 0);
    return g_full ? refuse() : m(f)->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return m(f)->xFileSize(real(f), size); }
int xLock(sqlite3_file* f, int l) { return m(f)->xLock(real(f), l); }
int xUnlock(sqlite3_file* f, int l) { return m(f)->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return m(f)->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return m(f)->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return m(f)->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return m(f)->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int pg, int sz, int extend, void volatile** out) {
    return m(f)->xShmMap(real(f), pg, sz, extend, out);
}
int xShmLock(sqlite3_file* f, int off, int n, int flags) { return m(f)->xShmLock(real(f), off, n, flags); }
void xShmBarrier(sqlite3_file* f) { m(f)->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int del) { return m(f)->xShmUnmap(real(f), del); }
int xFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) { return m(f)->xFetch(real(f), off, n, out); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return m(f)->xUnfetch(real(f), off, p); }

const sqlite3_io_methods kMethods = {3,           xClose,       xRead,        xWrite,     xTruncate,
                                     xSync,       xFileSize,    xLock,        xUnlock,    xCheckReservedLock,
                                     xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock,
                                     xShmBarrier, xShmUnmap,    xFetch,       xUnfetch};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    if (g_readOnly && (flags & SQLITE_OPEN_READWRITE)) {
        // CREATE and DELETEONCLOSE go together with READWRITE, as both need write access.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_DELETEONCLOSE)) |
                SQLITE_OPEN_READONLY;
    }
    File* file = self(f);
    file->base.pMethods = nullptr;
    file->name = name;
    int rc = g_base->xOpen(g_base, name, file->real(), flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open, so the wrapper gets
    // its methods exactly when the base file has some to forward to.
    if (file->real()->pMethods) file->base.pMethods = &kMethods;
    return rc;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    if (g_readOnly) return SQLITE_IOERR_DELETE;
    return g_base->xDelete(g_base, name, syncDir);
}

int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    int rc = g_base->xAccess(g_base, name, flags, out);
    // Only the question about write access is overridden; existence checks keep the base answer.
    if (rc == SQLITE_OK && flags == SQLITE_ACCESS_READWRITE && g_readOnly) *out = 0;
    return rc;
}

}  // namespace

const char* FaultyVfs::name() {
    // The static initialiser runs once, so later calls just return the name and never register
    // again.
    static const char* registered = [] {
        g_base = sqlite3_vfs_find(nullptr);
        // Copying the base keeps its remaining callbacks and its private data; just the three
        // below are replaced.
        g_vfs = *g_base;
        g_vfs.zName = "faulty";
        // Room for the wrapper plus the base file object that real() finds behind it.
        g_vfs.szOsFile = int(sizeof(File)) + g_base->szOsFile;
        g_vfs.pNext = nullptr;
        g_vfs.xOpen = xOpen;
        g_vfs.xDelete = xDelete;
        g_vfs.xAccess = xAccess;
        sqlite3_vfs_register(&g_vfs, 0);
        return "faulty";
    }();
    return registered;
}

void FaultyVfs::setDiskFull(bool full) { g_full = full; }
void FaultyVfs::setReadOnly(bool readOnly) { g_readOnly = readOnly; }
int FaultyVfs::refusedWrites() { return g_refused; }
void FaultyVfs::setSpaceLeft(int64_t bytes) { g_space = bytes; }
int64_t FaultyVfs::spaceLeft() { return g_space; }

void FaultyVfs::setBeforeWrite(WriteHook hook) { g_hook = std::move(hook); }

void FaultyVfs::makeDefault(bool on) {
    // Fills g_base and g_vfs first; registering a known VFS again only changes which one is the
    // default.
    name();
    sqlite3_vfs_register(on ? &g_vfs : g_base, 1);
}

void FaultyVfs::reset() {
    g_hook = nullptr;
    g_space = -1;
    g_full = false;
    g_readOnly = false;
    g_refused = 0;
}

}  // namespace testsupport
