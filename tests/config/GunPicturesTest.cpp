/*
 * Measures the painted gun pictures pixel by pixel, in the small and big sizes of levels 1 to 70,
 * and holds them against limits for size, colour and outline. The helpers load a picture, run the
 * genguns tool, or reduce pictures to one number, such as a colour distance or a share of
 * overlapping opaque pixels. Some tests read only the pictures in the asset directory; others
 * start the tool and check the text it prints or the files it writes. Both the assets and the
 * built tool must therefore exist before these tests run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "config/GameConfigMnger.h"
#include "main/board/GridUI.h"
#include "engine/render/Picture.h"
#include "support/PixelChecks.h"
#include "support/TempDir.h"

namespace {

const std::string kSprites = std::string(ZORV_ASSET_DIR) + "/Sprites/";
const std::string kTool = std::string(ZORV_BINARY_DIR) + "/tools/genguns";

engine::Picture load(int level, bool big) {
    return engine::Picture::loadPng(kSprites + "food_" + std::to_string(level) + (big ? "_big" : "") + ".png");
}

// Returns what the tool prints, with its error output mixed in. The exit status is dropped and a
// failed start gives an empty string, so callers must judge success from the text or the files.
// Only the tool's own path is quoted here; paths inside args need their own quotes.
std::string run(const std::string& args) {
    std::string out;
    FILE* p = popen(("'" + kTool + "' " + args + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out;
}

// Mean absolute difference of red, green and blue; alpha is ignored. A limit of 0.12 lets the
// three differences add up to 0.36, so one channel may be well off if the others match.
float channelDistance(engine::Color a, engine::Color b) {
    return (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b)) / 3;
}

TEST(GunPicturesTest, EveryLevelHasBothPicturesAtTheirSizes) {
    for (int g = 1; g <= 70; ++g) {
        engine::Picture small = load(g, false), big = load(g, true);
        // The sizes are asserted, not just expected, because the later pixel tests index by these
        // dimensions.
        ASSERT_EQ(small.width(), 104) << g;
        ASSERT_EQ(small.height(), 68) << g;
        ASSERT_EQ(big.width(), 229) << g;
        ASSERT_EQ(big.height(), 150) << g;
        int opaque = 0;
        // Takes the top byte of the packed pixel as alpha. The limit below is 229 * 150 / 6 = 5725
        // pixels.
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
                // The disc reaches from 3.5 to 21.5 on both axes, so the loop range of 2 to 22
                // holds it whole and only the corners are skipped.
                if (std::hypot(x - 12.5, y - 12.5) > 9) continue;
                engine::Color c = small.pixel(x, y);
                gold += channelDistance(c, engine::Color::rgb8(255, 210, 63)) < 0.12f;
                dark += channelDistance(c, engine::Color::rgb8(27, 35, 56)) < 0.15f;
                // 2.2 is about the size ratio of the two pictures (229 / 104 and 150 / 68), so
                // this reads the matching spot. The step is larger than one pixel, so no big pixel
                // is counted twice.
                engine::Color b = big.pixel(int(x * 2.2f), int(y * 2.2f));
                // Alpha is tested first here because a transparent pixel may still carry a colour.
                bigGold += b.a > 0.5f && channelDistance(b, engine::Color::rgb8(255, 210, 63)) < 0.12f;
            }
        EXPECT_GT(gold, 60) << g;
        EXPECT_GT(dark, 15) << g;  // the level number
        EXPECT_LT(bigGold, 40) << g;
    }
}

// The share of two pictures' opaque pixels that both cover (1: the same outline).
float sameOutline(const engine::Picture& a, const engine::Picture& b) {
    // The loops run over a's size and read b at the same coordinates, so b must be at least as
    // large as a.
    int both = 0, either = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const bool ia = a.pixel(x, y).a > 0.5f, ib = b.pixel(x, y).a > 0.5f;
            both += ia && ib;
            either += ia || ib;
        }
    // Shared pixels over covered pixels: 80 shared of 100 covered gives 0.8. Two empty pictures
    // count as the same outline, which also avoids dividing by zero.
    return either ? float(both) / float(either) : 1.0f;
}

// Gives the position of the first list that holds g: 0 for handGun, 6 for assaultRifle. Guns in no
// list share -1, so the family test would compare them with each other.
int familyIndex(int g) {
    using C = GameConfigMnger;
    int f = 0;
    for (const auto* l : {&C::handGun, &C::submachineGun, &C::machineGun, &C::gatlingGun, &C::sniperGun, &C::shotGuns,
                          &C::assaultRifle}) {
        if (std::find(l->begin(), l->end(), g) != l->end()) return f;
        ++f;
    }
    return -1;
}

TEST(GunPicturesTest, NeighbouringLevelsHaveDifferentOutlines) {
    for (int g = 1; g < 70; ++g) {
        const float same = sameOutline(load(g, true), load(g + 1, true));
        EXPECT_LT(same, 0.86f) << g << " vs " << g + 1 << ": outlines alike";
    }
}

// Within a family every level is its own drawing, not a recolouring of another.
TEST(GunPicturesTest, EveryLevelHasItsOwnOutlineWithinItsFamily) {
    // Loaded once up front, since the loops below visit 70 * 69 / 2 = 2415 pairs. Level g sits at
    // index g - 1.
    std::vector<engine::Picture> big;
    for (int g = 1; g <= 70; ++g) big.push_back(load(g, true));
    for (int a = 1; a <= 70; ++a)
        for (int b = a + 1; b <= 70; ++b) {
            if (familyIndex(a) != familyIndex(b)) continue;
            EXPECT_LT(sameOutline(big[size_t(a - 1)], big[size_t(b - 1)]), 0.93f) << a << " and " << b << " share an outline";
        }
}

// Pictures whose names promise a look have it.
TEST(GunPicturesTest, NamedPicturesLookLikeTheirNames) {
    // Share of a picture's opaque pixels that look gold. Transparent pixels count on neither side,
    // so the result does not depend on how much of the canvas the gun fills.
    const auto goldShare = [](const engine::Picture& p) {
        int gold = 0, all = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) {
                const engine::Color c = p.pixel(x, y);
                if (c.a < 0.5f) continue;
                ++all;
                const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
                // The order r >= g > b makes mx - mn greater than zero before it is used as a
                // divisor. For (255, 210, 63) the saturation is 0.75 and the last ratio 0.77, so
                // it counts; (255, 100, 0) gives 0.39 in the last ratio and does not.
                gold += c.r >= c.g && c.g > c.b && mx > 0.55f && (mx - mn) / mx > 0.45f && (c.g - c.b) / (mx - mn) > 0.45f;
            }
        return all ? float(gold) / float(all) : 0.0f;
    };
    for (int g : {11, 53, 58}) EXPECT_GT(goldShare(load(g, true)), 0.25f) << g << " is named gold";
    for (int g : {1, 2, 9, 12, 52, 57}) EXPECT_LT(goldShare(load(g, true)), 0.12f) << g;
    // Revolvers and the twin derringer are not the plain pistol; the double barrel is no pump gun.
    for (int g : {4, 6, 8})
        for (int plain : {1, 2}) EXPECT_LT(sameOutline(load(g, true), load(plain, true)), 0.8f) << g << " vs " << plain;
    EXPECT_LT(sameOutline(load(13, true), load(12, true)), 0.8f);
    // Submachine guns 14 to 19 differ in outline, not only in colour.
    for (int a = 14; a <= 19; ++a)
        for (int b = a + 1; b <= 19; ++b) EXPECT_LT(sameOutline(load(a, true), load(b, true)), 0.85f) << a << " vs " << b;
}

// The level digits stand at least 24 px tall as the seats show the small picture (a
// display face's digits are about three fifths of its size).
TEST(GunPicturesTest, BadgeDigitsReadAtTheMinimumTextSizeOnTheSeats) {
    for (int g : {1, 7, 11, 44, 70}) {
        engine::Picture small = load(g, false);
        // Start values outside the scanned rows: the first match replaces both, and a bottom still
        // at -1 means no dark pixel was found.
        int top = 99, bottom = -1;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                if (std::hypot(x - 14.0, y - 14.0) < 11 &&
                    channelDistance(small.pixel(x, y), engine::Color::rgb8(27, 35, 56)) < 0.15f)
                    top = std::min(top, y), bottom = std::max(bottom, y);
        ASSERT_GE(bottom, 0) << g;
        // Both rows are included, so rows 8 to 19 make 12. The scaled height must reach 24 * 0.62
        // = 14.88.
        EXPECT_GE(float(bottom - top + 1) * GridUI::kBoardPictureScale, 24.0f * 0.62f) << g;
    }
}

// All 70, small on their seats and big, on one sheet kept with the build for a person to
// look over.
TEST(GunPicturesTest, TheContactSheetOfAllSeventyIsKept) {
    const std::string sheet = testsupport::artifactPath("gun_contact_sheet.png");
    // An old sheet is removed first, or a failed run could pass on the file left by an earlier
    // one.
    std::filesystem::remove(sheet);
    run("'" + std::string(ZORV_ASSET_DIR) + "' --sheet '" + sheet + "'");
    engine::Picture pic = engine::Picture::loadPng(sheet);
    // Ten small pictures a row make 1200 pixels. The height must exceed 7 * 84 + 14 * 150 = 2688,
    // room for seven rows of small pictures and fourteen of big ones.
    EXPECT_EQ(pic.width(), 10 * (104 + 16));
    EXPECT_GT(pic.height(), 7 * (68 + 16) + 14 * 150);
}

TEST(GunPicturesTest, ImageHeadsMatchThePictures) {
    std::istringstream table(run("--table"));
    std::string line;
    int g = 0;
    while (std::getline(table, line)) {
        ++g;
        float share, spare, x, y;
        // The f after each %f matches the suffix of a printed float literal such as 0.12f. The
        // result counts converted numbers, so 4 means the whole row was read.
        ASSERT_EQ(std::sscanf(line.c_str(), " {%ff, %ff, %ff, %ff}", &share, &spare, &x, &y), 4) << line;
        if (g == 1 || g == 5 || g == 17 || g == 70) continue;  // original rows
        const auto& row = GameConfigMnger::gunImgHead[size_t(g - 1)];
        EXPECT_NEAR(row[0], share, 0.006f) << g;
        EXPECT_NEAR(row[2], x, 0.5f) << g;
        EXPECT_NEAR(row[3], y, 0.5f) << g;
        // The grip point lies on the gun.
        engine::Picture big = load(g, true);
        // The grip point is cut to whole pixels before the lookup.
        EXPECT_GT(big.pixel(int(x), int(y)).a, 0.5f) << g;
    }
    // Catches a tool that printed nothing, in which case the loop body never ran.
    EXPECT_EQ(g, 70);
}

TEST(GunPicturesTest, PaintingIsDeterministicAndDrawnPicturesWin) {
    testsupport::TempDir out("guns-out"), src("guns-src");
    std::filesystem::create_directory_symlink(std::string(ZORV_ASSET_DIR) + "/Fonts", out.path() / "Fonts");
    std::filesystem::create_directories(src.path() / "Sprites");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // tool starts.
    std::ofstream(src.file("Sprites/food_7.png")) << "drawn by hand";
    std::string log = run("'" + out.str() + "' '" + src.str() + "'");
    // 70 levels in two sizes make 140 pictures, less the one already present in the source
    // directory.
    EXPECT_NE(log.find("139 pictures"), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(out.file("Sprites/food_7.png")));
    for (const char* name : {"food_1.png", "food_23_big.png", "food_70.png"}) {
        std::ifstream a(out.file(std::string("Sprites/") + name), std::ios::binary), b(kSprites + name, std::ios::binary);
        std::string da((std::istreambuf_iterator<char>(a)), {}), db((std::istreambuf_iterator<char>(b)), {});
        // Two unreadable files would both give empty strings and compare equal, so emptiness is
        // ruled out first.
        EXPECT_FALSE(da.empty()) << name;
        EXPECT_EQ(da, db) << name;
    }
}

}  // namespace
