// Paints the 70 gun pictures: Sprites/food_N.png (with a level badge) and food_N_big.png
// (2.2x, more detail, no badge).
// Usage: genguns <assets-out> [assets-src] [--table]
//   assets-out: the build's assets folder (fonts are read from it, Sprites/ is written)
//   assets-src: a PNG already under <assets-src>/Sprites replaces the generated one
//   --table:    prints the gun image heads (flash share, spare, pivot x, pivot y) instead
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "GunArt.h"
#include "engine/platform/Paths.h"

int main(int argc, char** argv) {
    std::string out, src, sheet;
    bool table = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--table")) table = true;
        else if (!std::strcmp(argv[i], "--sheet") && i + 1 < argc) sheet = argv[++i];
        else if (out.empty()) out = argv[i];
        else src = argv[i];
    }
    if (table) {
        for (int g = 1; g <= 70; ++g) {
            auto h = gunart::imageHead(g);
            std::printf("    {%.2ff, %.1ff, %.1ff, %.1ff},  // %d\n", h[0], h[1], h[2], h[3], g);
        }
        return 0;
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: genguns <assets-out> [assets-src] [--table]\n");
        return 2;
    }
    engine::Paths::setAssetsDir(out);
    if (!sheet.empty() && !src.empty()) {
        // A close look at chosen levels: "--sheet file 1,9,23" shows them small x3 and big.
        std::vector<int> levels;
        for (size_t p = 0; p < src.size();) {
            size_t q = src.find(',', p);
            levels.push_back(std::atoi(src.substr(p, q - p).c_str()));
            p = q == std::string::npos ? src.size() : q + 1;
        }
        const int bw = int(gunart::kSmallW * gunart::kBigScale), bh = int(gunart::kSmallH * gunart::kBigScale);
        const int rowH = std::max(bh, gunart::kSmallH * 3) + 10;
        engine::Picture all(gunart::kSmallW * 3 + bw + 30, rowH * int(levels.size()), engine::Color::rgb8(38, 51, 79));
        for (size_t i = 0; i < levels.size(); ++i) {
            engine::Picture small = gunart::paint(levels[i], false);
            engine::Picture up(small.width() * 3, small.height() * 3);
            for (int y = 0; y < up.height(); ++y)
                for (int x = 0; x < up.width(); ++x) up.setPixel(x, y, small.pixel(x / 3, y / 3));
            all.draw(up, 5, int(i) * rowH + 5);
            all.draw(gunart::paint(levels[i], true), gunart::kSmallW * 3 + 20, int(i) * rowH + 5);
        }
        return all.savePng(sheet) ? 0 : 1;
    }
    if (!sheet.empty()) {
        // Every small picture on a seat, then every big one, for looking at them together.
        const int cw = gunart::kSmallW + 16, ch = gunart::kSmallH + 16;
        const int bw = int(gunart::kSmallW * gunart::kBigScale) + 12, bh = int(gunart::kSmallH * gunart::kBigScale) + 12;
        engine::Picture all(10 * cw, 7 * ch + 14 * bh, engine::Color::rgb8(27, 35, 56));
        for (int g = 1; g <= 70; ++g) {
            int cx = ((g - 1) % 10) * cw, cy = ((g - 1) / 10) * ch;
            all.fillRoundedRect(float(cx + 2), float(cy + 2), float(cw - 4), float(ch - 4), 10, engine::Paint::solid(engine::Color::rgb8(38, 51, 79)));
            all.draw(gunart::paint(g, false), cx + 8, cy + 8);
            int bx = ((g - 1) % 5) * bw, by = 7 * ch + ((g - 1) / 5) * bh;
            all.draw(gunart::paint(g, true), bx + 6, by + 6);
        }
        return all.savePng(sheet) ? 0 : 1;
    }
    std::filesystem::create_directories(out + "/Sprites");
    int written = 0;
    for (int g = 1; g <= 70; ++g) {
        for (bool big : {false, true}) {
            const std::string name = "Sprites/food_" + std::to_string(g) + (big ? "_big" : "") + ".png";
            if (!src.empty() && std::filesystem::exists(src + "/" + name)) continue;  // a drawn picture wins
            engine::Picture pic = gunart::paint(g, big);
            if (!pic.savePng(out + "/" + name)) {
                std::fprintf(stderr, "genguns: cannot write %s\n", name.c_str());
                return 1;
            }
            ++written;
        }
    }
    std::printf("genguns: %d pictures in %s/Sprites\n", written, out.c_str());
    return 0;
}
