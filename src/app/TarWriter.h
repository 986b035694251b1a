#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// Writes a tar archive in the POSIX ustar format: for every file a 512-byte header
// (name, mode, size, time, checksum), its bytes padded to 512, and two zero blocks at
// the end. Any tar program reads it (`tar -tvf report.tar`).
class TarWriter {
public:
    TarWriter() = default;
    ~TarWriter();
    TarWriter(const TarWriter&) = delete;
    TarWriter& operator=(const TarWriter&) = delete;

    bool open(const std::string& path);
    // Names are relative, '/'-separated, at most 100 bytes; false when the name does not
    // fit or the file cannot be read or written.
    bool addFile(const std::string& name, const std::string& sourcePath);
    bool addText(const std::string& name, const std::string& text, int64_t mtime);
    // Writes the end blocks and closes; false if anything failed along the way.
    bool finish();

    static bool nameFits(const std::string& name);

private:
    bool header(const std::string& name, uint64_t size, int64_t mtime);
    bool pad(uint64_t size);

    std::FILE* file_ = nullptr;
    bool ok_ = true;
};
