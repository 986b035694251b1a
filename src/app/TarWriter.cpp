/*
 * Streams each entry straight into one open archive, so calls must run open, then addFile or
 * addText in any number, then finish. Every entry takes the same path: header, data, then pad,
 * which brings the output back to a 512-byte boundary. Archive failures collect in ok_, which
 * nothing but open sets back to true, so finish can report a write that went wrong many entries
 * earlier.
 */
#include "app/TarWriter.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <vector>

TarWriter::~TarWriter() {
    // Only closes the handle: an archive dropped without finish has no end blocks.
    if (file_) std::fclose(file_);
}

bool TarWriter::open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "wb");
    ok_ = file_ != nullptr;
    return ok_;
}

bool TarWriter::nameFits(const std::string& name) {
    return !name.empty() && name.size() <= 100 && name.front() != '/';
}

namespace {
void octal(char* field, size_t width, uint64_t value) {
    // width - 1 digits and a NUL, as every tar reader takes them.
    std::snprintf(field, width, "%0*llo", int(width - 1), static_cast<unsigned long long>(value));
}
}  // namespace

bool TarWriter::header(const std::string& name, uint64_t size, int64_t mtime) {
    // A refused name marks the whole archive as failed, not just this entry.
    if (!file_ || !nameFits(name)) return ok_ = false;
    char h[512];
    std::memset(h, 0, sizeof h);
    // A 100-byte name fills its field with no NUL, which ustar allows; a shorter one ends in the
    // zeros set above.
    std::memcpy(h, name.data(), name.size());  // name[100]
    octal(h + 100, 8, 0644);                   // mode
    octal(h + 108, 8, 0);                      // uid
    octal(h + 116, 8, 0);                      // gid
    octal(h + 124, 12, size);                  // size
    octal(h + 136, 12, uint64_t(mtime > 0 ? mtime : 0));
    h[156] = '0';                              // a regular file
    std::memcpy(h + 257, "ustar", 6);          // magic, NUL included
    std::memcpy(h + 263, "00", 2);             // version
    // The checksum counts its own field as spaces.
    std::memset(h + 148, ' ', 8);
    unsigned sum = 0;
    // Bytes are summed unsigned, so UTF-8 names add positive values. The largest possible sum, 512
    // * 255, still fits six octal digits.
    for (unsigned char c : h) sum += c;
    std::snprintf(h + 148, 8, "%06o", sum);
    // snprintf has put six digits and a NUL in the first seven bytes; the eighth stays a space.
    h[155] = ' ';
    if (std::fwrite(h, 1, sizeof h, file_) != sizeof h) ok_ = false;
    return ok_;
}

bool TarWriter::pad(uint64_t size) {
    static const char zeros[512] = {};
    // A size of 1000 needs 24 zeros to reach 1024; a size of 1024 needs none.
    const size_t rest = size % 512 ? 512 - size % 512 : 0;
    if (rest && std::fwrite(zeros, 1, rest, file_) != rest) ok_ = false;
    return ok_;
}

bool TarWriter::addFile(const std::string& name, const std::string& sourcePath) {
    std::FILE* in = std::fopen(sourcePath.c_str(), "rb");
    if (!in) return false;
    struct stat st {};
    // Asks the open handle, not the path, so size and time belong to the file being read. Failing
    // here leaves ok_ alone and writes nothing, so the archive can go on without this entry.
    if (fstat(fileno(in), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(in);
        return false;
    }
    const uint64_t size = uint64_t(st.st_size);
    if (!header(name, size, int64_t(st.st_mtime))) {
        std::fclose(in);
        return false;
    }
    // Exactly the size in the header, even if the file grows while it is copied.
    std::vector<char> buf(1 << 16);
    uint64_t left = size;
    while (left > 0 && ok_) {
        const size_t want = size_t(std::min<uint64_t>(left, buf.size()));
        size_t got = std::fread(buf.data(), 1, want, in);
        if (got < want) std::memset(buf.data() + got, 0, want - got), got = want;  // it shrank: zeros
        if (std::fwrite(buf.data(), 1, got, file_) != got) ok_ = false;
        left -= got;
    }
    std::fclose(in);
    return pad(size);
}

bool TarWriter::addText(const std::string& name, const std::string& text, int64_t mtime) {
    if (!header(name, text.size(), mtime)) return false;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) ok_ = false;
    return pad(text.size());
}

bool TarWriter::finish() {
    if (!file_) return false;
    static const char zeros[1024] = {};
    if (std::fwrite(zeros, 1, sizeof zeros, file_) != sizeof zeros) ok_ = false;
    // fclose flushes what is still buffered, so a full disk may show only here. Clearing file_
    // afterwards keeps the destructor from closing it twice.
    if (std::fclose(file_) != 0) ok_ = false;
    file_ = nullptr;
    return ok_;
}
