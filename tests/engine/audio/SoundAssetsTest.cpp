#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

struct Pcm {
    bool ok = false;
    int rate = 0;
    std::vector<float> samples;
};

Pcm readWav(const std::string& path) {
    Pcm pcm;
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) return pcm;
    if (spec.format == AUDIO_S16LSB && spec.channels == 1) {
        pcm.ok = true;
        pcm.rate = spec.freq;
        const auto* s = reinterpret_cast<const Sint16*>(buf);
        for (Uint32 i = 0; i < len / 2; ++i) pcm.samples.push_back(s[i] / 32768.0f);
    }
    SDL_FreeWAV(buf);
    return pcm;
}

double loudest30ms(const Pcm& p) {
    std::size_t window = std::size_t(p.rate) * 30 / 1000;
    double sum = 0, best = 0;
    for (std::size_t i = 0; i < p.samples.size(); ++i) {
        sum += double(p.samples[i]) * p.samples[i];
        if (i >= window) sum -= double(p.samples[i - window]) * p.samples[i - window];
        best = std::max(best, sum);
    }
    return std::sqrt(best / double(window));
}

std::string clipPath(const std::string& dir, int n) { return dir + "/zorv_gun_sound_" + std::to_string(n) + ".wav"; }

TEST(SoundAssetsTest, All56ClipsAreShortUnclippedAndEquallyLoud) {
    // the celebrations and the failure jingle may run longer than a plain effect
    const std::set<int> fanfares = {2, 5, 9, 23, 45, 52, 53};
    const std::string dir = std::string(ZORV_ASSET_DIR) + "/Audios";
    double quietest = 1, loudest = 0;
    for (int n = 0; n < 56; ++n) {
        Pcm p = readWav(clipPath(dir, n));
        ASSERT_TRUE(p.ok) << "clip " << n << " missing or not 16-bit mono";
        double seconds = double(p.samples.size()) / p.rate;
        EXPECT_GE(seconds, 0.05) << n;
        EXPECT_LE(seconds, fanfares.count(n) ? 2.0 : 0.6) << n;
        float peak = 0;
        for (float s : p.samples) peak = std::max(peak, std::abs(s));
        EXPECT_LT(peak, 0.95f) << "clip " << n << " clips";
        EXPECT_GT(peak, 0.15f) << "clip " << n << " is nearly silent";
        double loud = loudest30ms(p);
        quietest = std::min(quietest, loud);
        loudest = std::max(loudest, loud);
    }
    // within 2 dB of each other
    EXPECT_LT(20 * std::log10(loudest / quietest), 2.0) << quietest << " .. " << loudest;
}

TEST(SoundAssetsTest, TheGeneratorWritesTheSameBytesEveryRun) {
    auto out = std::filesystem::temp_directory_path() / ("zorv-sounds-" + std::to_string(::getpid()));
    std::string tool = std::string(ZORV_BINARY_DIR) + "/tools/gensounds";
    ASSERT_EQ(std::system(("'" + tool + "' '" + out.string() + "'").c_str()), 0);
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string built = std::string(ZORV_ASSET_DIR) + "/Audios";
    for (int n : {0, 11, 26, 48, 53}) {
        std::string fresh = bytes(clipPath(out.string(), n));
        EXPECT_FALSE(fresh.empty()) << n;
        EXPECT_EQ(fresh, bytes(clipPath(built, n))) << "clip " << n << " differs between runs";
    }
    std::filesystem::remove_all(out);
}

}  // namespace
