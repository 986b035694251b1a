#include "engine/audio/AudioFile.h"

#include <SDL.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {

namespace {

bool endsWith(const std::string& s, const char* suffix) {
    std::size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}

uint32_t le32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint64_t le64(const unsigned char* p) { return uint64_t(le32(p)) | uint64_t(le32(p + 4)) << 32; }

// An Ogg page header: "OggS", version, flags, granule (8), serial (4), sequence (4), crc (4), segment count.
constexpr std::size_t kPageHeader = 27;

}  // namespace

std::optional<double> AudioFile::length(const std::string& path) {
    if (endsWith(path, ".ogg")) return oggLength(path);
    return wavLength(path);
}

std::optional<double> AudioFile::wavLength(const std::string& path) {
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) return std::nullopt;
    SDL_FreeWAV(buf);
    double frameBytes = double(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    if (spec.freq <= 0 || frameBytes <= 0) return std::nullopt;
    return double(len) / frameBytes / spec.freq;
}

std::optional<double> AudioFile::oggLength(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto isPage = [&](std::size_t at) {
        return at + kPageHeader <= data.size() && std::memcmp(&data[at], "OggS", 4) == 0;
    };
    if (!isPage(0)) return std::nullopt;
    // The first packet is the Vorbis identification header, which holds the sample rate.
    std::size_t segments = data[26];
    std::size_t body = kPageHeader + segments;
    if (body + 16 > data.size()) return std::nullopt;
    const unsigned char* id = &data[body];
    if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) return std::nullopt;
    uint32_t serial = le32(&data[14]);
    uint32_t rate = le32(id + 12);
    if (rate == 0) return std::nullopt;
    // The last page of the stream carries the total sample count as its granule position.
    for (std::size_t at = data.size() - kPageHeader + 1; at-- > 0;) {
        if (!isPage(at) || le32(&data[at + 14]) != serial) continue;
        uint64_t granule = le64(&data[at + 6]);
        if (granule == ~uint64_t(0)) continue;  // a page where no packet ends
        return double(granule) / rate;
    }
    return std::nullopt;
}

}  // namespace engine
