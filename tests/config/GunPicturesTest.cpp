#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/GameConfigMnger.h"
#include "engine/render/Picture.h"
#include "support/TempDir.h"

namespace {

const std::string kSprites = std::string(ZORV_ASSET_DIR) + "/Sprites/";
const std::string kTool = std::string(ZORV_BINARY_DIR) + "/tools/genguns";

engine::Picture load(int level, bool big) {
    return engine::Picture::loadPng(kSprites + "food_" + std::to_string(level) + (big ? "_big" : "") + ".png");
}

std::string run(const std::string& args) {
    std::string out;
    FILE* p = popen(("'" + kTool + "' " + args + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out;
}

float channelDistance(engine::Color a, engine::Color b) {
    return (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b)) / 3;
}

TEST(GunPicturesTest, EveryLevelHasBothPicturesAtTheirSizes) {
    for (int g = 1; g <= 70; ++g) {
        engine::Picture small = load(g, false), big = load(g, true);
        ASSERT_EQ(small.width(), 104) << g;
        ASSERT_EQ(small.height(), 68) << g;
        ASSERT_EQ(big.width(), 229) << g;
        ASSERT_EQ(big.height(), 150) << g;
        int opaque = 0;
        for (uint32_t p : big.pixels()) opaque += (p >> 24) > 200;
        EXPECT_GT(opaque, big.width() * big.height() / 6) << g;  // a gun, not a speck
    }
}

TEST(GunPicturesTest, SmallPictureCarriesTheBadgeAndTheBigOneDoesNot) {
    for (int g = 1; g <= 70; ++g) {
        engine::Picture small = load(g, false), big = load(g, true);
        // The badge is a gold disc with dark digits at the top-left corner.
        int gold = 0, dark = 0, bigGold = 0;
        for (int y = 2; y < 23; ++y)
            for (int x = 2; x < 23; ++x) {
                if (std::hypot(x - 12.5, y - 12.5) > 9) continue;
                engine::Color c = small.pixel(x, y);
                gold += channelDistance(c, engine::Color::rgb8(255, 210, 63)) < 0.12f;
                dark += channelDistance(c, engine::Color::rgb8(27, 35, 56)) < 0.15f;
                engine::Color b = big.pixel(int(x * 2.2f), int(y * 2.2f));
                bigGold += b.a > 0.5f && channelDistance(b, engine::Color::rgb8(255, 210, 63)) < 0.12f;
            }
        EXPECT_GT(gold, 60) << g;
        EXPECT_GT(dark, 15) << g;  // the level number
        EXPECT_LT(bigGold, 40) << g;
    }
}

TEST(GunPicturesTest, NeighbouringLevelsLookDifferent) {
    for (int g = 1; g < 70; ++g) {
        engine::Picture a = load(g, true), b = load(g + 1, true);
        int both = 0, either = 0;
        double diff = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                engine::Color ca = a.pixel(x, y), cb = b.pixel(x, y);
                bool ia = ca.a > 0.5f, ib = cb.a > 0.5f;
                either += ia || ib;
                if (!(ia && ib)) continue;
                ++both;
                diff += channelDistance(ca, cb);
            }
        const float overlap = float(both) / float(either), colour = float(diff / both);
        // Either the outline or the colours have to change clearly from one level to the next.
        EXPECT_TRUE(overlap < 0.85f || colour > 0.06f) << g << " vs " << g + 1 << ": overlap " << overlap << ", colour " << colour;
    }
}

TEST(GunPicturesTest, ImageHeadsMatchThePictures) {
    std::istringstream table(run("--table"));
    std::string line;
    int g = 0;
    while (std::getline(table, line)) {
        ++g;
        float share, spare, x, y;
        ASSERT_EQ(std::sscanf(line.c_str(), " {%ff, %ff, %ff, %ff}", &share, &spare, &x, &y), 4) << line;
        if (g == 1 || g == 5 || g == 17 || g == 70) continue;  // original rows
        const auto& row = GameConfigMnger::gunImgHead[size_t(g - 1)];
        EXPECT_NEAR(row[0], share, 0.006f) << g;
        EXPECT_NEAR(row[2], x, 0.5f) << g;
        EXPECT_NEAR(row[3], y, 0.5f) << g;
        // The grip point lies on the gun.
        engine::Picture big = load(g, true);
        EXPECT_GT(big.pixel(int(x), int(y)).a, 0.5f) << g;
    }
    EXPECT_EQ(g, 70);
}

TEST(GunPicturesTest, PaintingIsDeterministicAndDrawnPicturesWin) {
    testsupport::TempDir out("guns-out"), src("guns-src");
    std::filesystem::create_directory_symlink(std::string(ZORV_ASSET_DIR) + "/Fonts", out.path() / "Fonts");
    std::filesystem::create_directories(src.path() / "Sprites");
    std::ofstream(src.file("Sprites/food_7.png")) << "drawn by hand";
    std::string log = run("'" + out.str() + "' '" + src.str() + "'");
    EXPECT_NE(log.find("139 pictures"), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(out.file("Sprites/food_7.png")));
    for (const char* name : {"food_1.png", "food_23_big.png", "food_70.png"}) {
        std::ifstream a(out.file(std::string("Sprites/") + name), std::ios::binary), b(kSprites + name, std::ios::binary);
        std::string da((std::istreambuf_iterator<char>(a)), {}), db((std::istreambuf_iterator<char>(b)), {});
        EXPECT_FALSE(da.empty()) << name;
        EXPECT_EQ(da, db) << name;
    }
}

}  // namespace
