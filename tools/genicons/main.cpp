// Paints the game's application icon at the usual sizes: a rounded tile with a
// crosshair and the gun of the double seat, from the painted gun pictures.
//   genicons OUT_DIR GUN_PICTURE
// Writes OUT_DIR/zorvgun-{16,24,32,48,64,128,256,512}.png. Deterministic.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/render/Picture.h"

using engine::Color;
using engine::Paint;
using engine::Picture;

namespace {

// Area-averaged resize with premultiplied alpha, so small icons stay clean.
Picture resized(const Picture& src, int w, int h) {
    Picture out(w, h);
    // Source pixels per output pixel, kept fractional: 512 down to 48 gives 10.67. Values below 1
    // mean enlarging.
    const double sx = double(src.width()) / w, sy = double(src.height()) / h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double a = 0, r = 0, g = 0, b = 0, n = 0;
            // The box is widened to whole pixels, so neighbours may share a column: at 10.67, x =
            // 0 reads columns 0 to 10 and x = 1 reads 10 to 21. The max keeps at least one column
            // when enlarging.
            const int x0 = int(x * sx), x1 = std::max(x0 + 1, int(std::ceil((x + 1) * sx)));
            const int y0 = int(y * sy), y1 = std::max(y0 + 1, int(std::ceil((y + 1) * sy)));
            // Rounding up can carry a box past the last row or column, so both loops stop at the
            // source edge.
            for (int yy = y0; yy < std::min(y1, src.height()); ++yy)
                for (int xx = x0; xx < std::min(x1, src.width()); ++xx) {
                    const uint32_t p = src.pixels()[size_t(yy) * size_t(src.width()) + size_t(xx)];
                    const double pa = (p >> 24) / 255.0;
                    a += pa;
                    r += pa * ((p >> 16) & 0xff);
                    g += pa * ((p >> 8) & 0xff);
                    b += pa * (p & 0xff);
                    n += 1;
                }
            // A fully clear box has no colour to average, and dividing by a would be a division by
            // zero.
            if (n == 0 || a <= 0) continue;
            auto ch = [](double v) { return uint32_t(std::clamp(std::lround(v), 0L, 255L)); };
            // Alpha is averaged over all pixels, but colour only over the alpha sum. One opaque
            // red and one clear pixel give alpha 128 with red still 255, not a darkened edge.
            out.pixels()[size_t(y) * size_t(w) + size_t(x)] =
                ch(a / n * 255) << 24 | ch(r / a) << 16 | ch(g / a) << 8 | ch(b / a);
        }
    return out;
}

// Layers are painted back to front, so each call covers part of the one before and their order
// matters.
Picture master(const Picture& gun) {
    const int s = 512;
    Picture p(s, s);
    // The tile: the game's night-blue board with a warm rim.
    p.fillRoundedRect(8, 8, s - 16, s - 16, 96, Paint::solid(Color::rgb8(255, 196, 58)));
    p.fillRoundedRect(26, 26, s - 52, s - 52, 80, Paint::vertical(Color::rgb8(52, 78, 150), Color::rgb8(20, 30, 66), 26, s - 26));
    // A crosshair behind the gun.
    const float c = s / 2.0f;
    p.fillCircle(c, c, 170, Paint::solid(Color::rgb8(240, 84, 70)));
    // Covers the middle of the red disc, leaving a ring 24 pixels wide.
    p.fillCircle(c, c, 146, Paint::vertical(Color::rgb8(52, 78, 150), Color::rgb8(28, 40, 86), c - 146, c + 146));
    // Bars run top, bottom, left, right. Each is 90 long and crosses the ring: the top one spans y
    // 66 to 156, the ring there 86 to 110.
    for (int i = 0; i < 4; ++i) {
        const float w = i < 2 ? 26 : 90, h = i < 2 ? 90 : 26;
        const float x = i == 0 || i == 1 ? c - 13 : (i == 2 ? 66 : s - 156);
        const float y = i == 0 ? 66 : (i == 1 ? s - 156 : c - 13);
        p.fillRoundedRect(x, y, w, h, 8, Paint::solid(Color::rgb8(240, 84, 70)));
    }
    if (!gun.empty()) {
        // The smaller ratio keeps the gun's proportions inside 380x300: a 190x100 gun gets min(2,
        // 3) = 2 and becomes 380x200.
        const float fit = std::min(380.0f / float(gun.width()), 300.0f / float(gun.height()));
        Picture g = resized(gun, std::max(1, int(gun.width() * fit)), std::max(1, int(gun.height() * fit)));
        p.draw(g, (s - g.width()) / 2, (s - g.height()) / 2 + 10);
    }
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: genicons OUT_DIR GUN_PICTURE\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    Picture gun = Picture::loadPng(argv[2]);
    // Not fatal: master skips the gun layer when the picture is empty.
    if (gun.empty()) std::fprintf(stderr, "genicons: no gun picture at %s, painting the tile alone\n", argv[2]);
    const Picture big = master(gun);
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        // Each smaller size is reduced straight from the 512 master, so blur does not build up
        // from size to size.
        const Picture icon = size == 512 ? big : resized(big, size, size);
        const std::string file = (out / ("zorvgun-" + std::to_string(size) + ".png")).string();
        if (!icon.savePng(file)) {
            std::fprintf(stderr, "genicons: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
