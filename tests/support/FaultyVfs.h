#pragma once

namespace testsupport {

// An SQLite VFS over the default one that can make the disk look full (every write,
// truncate and sync fails with SQLITE_FULL) or read-only (files open read-only, new
// files cannot be created). Tests run as root, where a chmod'ed folder stays writable,
// so this is how they see what a phone with a full or locked disk does.
class FaultyVfs {
public:
    static const char* name();  // registers the VFS on first use
    static void setDiskFull(bool full);
    static void setReadOnly(bool readOnly);
    static int refusedWrites();
    static void reset();
};

}  // namespace testsupport
