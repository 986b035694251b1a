/*
 * Produces the two identities a recording can note: which program ran and which content it ran on.
 * buildId() reads the linker's note from the program's own memory image through findBuildId().
 * contentHash() walks the content folder and hashes names and bytes in sorted order. Both keep
 * their result for the life of the process.
 */
#include "app/BuildStamp.h"

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace {
// Callback for dl_iterate_phdr. Both returns give 1, which ends the iteration, so shared libraries
// are never looked at; without a matching note the string stays empty and buildId() says
// "unknown".
int findBuildId(dl_phdr_info* info, size_t, void* data) {
    // The first object listed is the program itself.
    auto* out = static_cast<std::string*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        // p_vaddr is the linked address; dlpi_addr adds where the program was really loaded.
        const char* p = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
        const char* end = p + ph.p_memsz;
        while (p + sizeof(ElfW(Nhdr)) <= end) {
            const auto* n = reinterpret_cast<const ElfW(Nhdr)*>(p);
            const char* name = p + sizeof(ElfW(Nhdr));
            // Name and descriptor are padded to four bytes: a size of 5 takes 8, a size of 4 stays
            // 4.
            const char* desc = name + ((n->n_namesz + 3) & ~3u);
            if (n->n_type == NT_GNU_BUILD_ID && n->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0 &&
                desc + n->n_descsz <= end) {
                char hex[3];
                for (unsigned k = 0; k < n->n_descsz; ++k) {
                    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(desc[k]));
                    *out += hex;
                }
                return 1;
            }
            p = desc + ((n->n_descsz + 3) & ~3u);
        }
    }
    return 1;
}
}  // namespace

std::string BuildStamp::buildId() {
    static const std::string id = [] {
        std::string s;
        dl_iterate_phdr(findBuildId, &s);
        return s.empty() ? std::string("unknown") : s;
    }();
    return id;
}

std::string BuildStamp::contentHash(const std::string& assetsDir) {
    // Keyed by the path as written. Content that changes later in the same run keeps its first
    // hash.
    static std::map<std::string, std::string> done;
    if (auto it = done.find(assetsDir); it != done.end()) return it->second;
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(assetsDir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string rel = fs::relative(it->path(), assetsDir, ec).generic_string();
        if (rel.rfind("Audios/", 0) == 0) continue;
        files.push_back(rel);
    }
    // Directory order differs between machines, and the hash depends on order.
    std::sort(files.begin(), files.end());
    uint64_t h = 0xcbf29ce484222325ull;
    // FNV-1a: XOR the byte in, then multiply.
    auto mix = [&h](const char* p, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            h ^= static_cast<unsigned char>(p[i]);
            h *= 0x100000001b3ull;
        }
    };
    std::vector<char> buf(1 << 16);
    for (const std::string& rel : files) {
        // The + 1 mixes in the closing zero, which marks where the name ends and the file's bytes
        // begin.
        mix(rel.c_str(), rel.size() + 1);
        std::ifstream in(fs::path(assetsDir) / rel, std::ios::binary);
        while (in.read(buf.data(), std::streamsize(buf.size())) || in.gcount() > 0) mix(buf.data(), size_t(in.gcount()));
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return done[assetsDir] = hex;
}
