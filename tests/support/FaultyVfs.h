#pragma once
#include <cstdint>
#include <functional>
#include <string>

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
    // A disk with this many bytes free (-1: no limit): a write that would grow a file past
    // what is left fails with SQLITE_FULL; shrinking a file gives the space back.
    static void setSpaceLeft(int64_t bytes);
    static int64_t spaceLeft();
    static int refusedWrites();
    static void reset();

    // Called before every write, truncate and sync of a file opened through this VFS, with
    // the file's path and, for a write, the bytes and where they go (null otherwise). A copy
    // of the files taken here is what a kill at that moment would leave on the disk.
    using WriteHook = std::function<void(const std::string& file, const void* data, int size, int64_t offset)>;
    static void setBeforeWrite(WriteHook hook);
    // Serves every database opened without a VFS name (the game's own store) while on.
    static void makeDefault(bool on);
};

}  // namespace testsupport
