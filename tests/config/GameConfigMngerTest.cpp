/*
 * Pins the fixed game tables at chosen rows, checks the functions that map a level to a value, and
 * loads the timed levels' targets from a good and a damaged file. The tables can be read without
 * loading anything. shootLevelTarget is different: loadLevelTargets fills it, keyed by levels from
 * 1, and reads through the resource cache, so a file changed during a test needs the cache cleared
 * first.
 */
#include "config/GameConfigMnger.h"

#include <gtest/gtest.h>

#include <fstream>

#include "ConfigTestSupport.h"
#include "support/TempDir.h"

using namespace configtest;

namespace {

class GameConfigMngerTest : public ConfigTest {};

TEST_F(GameConfigMngerTest, UnlockBands) {
    EXPECT_EQ(GameConfigMnger::getUnlockConfig(0), (std::array<int, 4>{6, -1, 2, 2}));
    EXPECT_EQ(GameConfigMnger::getUnlockConfig(70), (std::array<int, 4>{6, -1, 2, 2}));
    EXPECT_EQ(GameConfigMnger::getUnlockConfig(4), (std::array<int, 4>{4, 1, 1, 2}));
}

TEST_F(GameConfigMngerTest, AutoDropLevel) {
    struct Case { int maxUnlock, drop; };
    // From 13 up the rows give the highest unlock minus 10 (13 gives 3, 70 gives 60). Below that
    // the result is small but at least 1.
    for (auto c : {Case{1, 1}, Case{6, 1}, Case{7, 2}, Case{13, 3}, Case{16, 6}, Case{17, 7}, Case{70, 60}}) {
        EXPECT_EQ(GameConfigMnger::getNowAutoDropLevel(c.maxUnlock), c.drop) << c.maxUnlock;
        ctx.m_maxUnlock = c.maxUnlock;
        // Without an argument the value comes from m_maxUnlock in the installed context.
        EXPECT_EQ(GameConfigMnger::getNowAutoDropLevel(), c.drop) << c.maxUnlock;
    }
}

TEST_F(GameConfigMngerTest, RoundCounts) {
    // Counts do not simply rise with the level: 54 has 3 rounds between neighbours with 5. Level
    // 999 still gets an answer, 5.
    struct Case { int level, rounds; };
    for (auto c : {Case{1, 3}, Case{2, 2}, Case{35, 4}, Case{50, 5}, Case{54, 3}, Case{55, 5}, Case{56, 5}, Case{999, 5}})
        EXPECT_EQ(GameConfigMnger::getRoundNumByLevel(c.level), c.rounds) << c.level;
}

TEST_F(GameConfigMngerTest, TablesAsGiven) {
    EXPECT_EQ(GameConfigMnger::foodGemPrice[0], 0);
    EXPECT_EQ(GameConfigMnger::foodLevelRewardGem[0], 0);
    EXPECT_STREQ(GameConfigMnger::foodValue[69], "127101020516804000000000");
    // This value has 24 digits and INT64_MAX has 19, which is why food values are kept as strings
    // and compared as BigInteger.
    EXPECT_GT(engine::BigInteger(GameConfigMnger::foodValue[69]), engine::BigInteger(INT64_MAX));
    EXPECT_EQ(GameConfigMnger::shootLevelGemReward[0], 0);
    EXPECT_EQ(GameConfigMnger::shootLevelGemReward[2], 8);
    EXPECT_EQ(GameConfigMnger::shootLevelGemReward[149], 1341);
    int nonZero = 0;
    for (int g : GameConfigMnger::shootLevelGemReward) nonZero += g != 0;
    EXPECT_EQ(nonZero, 50);
    EXPECT_FLOAT_EQ(GameConfigMnger::giftRatioConfig[3][1], 1.0f);
    EXPECT_FLOAT_EQ(GameConfigMnger::giftRatioConfig[4][1], 0.5f);
    EXPECT_FLOAT_EQ(GameConfigMnger::giftRatioConfig[30][1], 0.25f);
    EXPECT_FLOAT_EQ(GameConfigMnger::giftRatioConfig[50][1], 0.1f);
    // The first column repeats the level, one more than the row's index.
    EXPECT_EQ(GameConfigMnger::gunShootGemLevelConfig[39], (std::array<int, 4>{40, 140000, 8350, 3998}));
    EXPECT_EQ(GameConfigMnger::gunComboData[69], (std::array<float, 4>{298, 6586, 1.23f, 125}));
    size_t kinds = GameConfigMnger::handGun.size() + GameConfigMnger::submachineGun.size() +
                   GameConfigMnger::machineGun.size() + GameConfigMnger::gatlingGun.size() +
                   GameConfigMnger::sniperGun.size() + GameConfigMnger::shotGuns.size() +
                   GameConfigMnger::assaultRifle.size();
    // The seven lists of gun kinds together hold 70 entries.
    EXPECT_EQ(kinds, 70u);
}

TEST_F(GameConfigMngerTest, ImageHeadsKeepTheirColumnMeanings) {
    EXPECT_EQ(GameConfigMnger::gunImgHead[0], (std::array<float, 4>{0.12f, 97, 48, 74}));
    EXPECT_EQ(GameConfigMnger::gunImgHead[4], (std::array<float, 4>{0.2f, 86, 9, 79}));
    EXPECT_EQ(GameConfigMnger::gunImgHead[16], (std::array<float, 4>{0.29f, 90, 209, 75}));
    EXPECT_EQ(GameConfigMnger::gunImgHead[69], (std::array<float, 4>{0.19f, 89, 85, 67}));
    // The bounds would expose swapped columns: column 0 stays below 0.5, while columns 2 and 3
    // start at 7 and 49.
    for (const auto& row : GameConfigMnger::gunImgHead) {
        EXPECT_GE(row[0], 0.1f);
        EXPECT_LE(row[0], 0.49f);
        EXPECT_GE(row[2], 7);
        EXPECT_LE(row[2], 212);
        EXPECT_GE(row[3], 49);
        EXPECT_LE(row[3], 104);
    }
}

TEST_F(GameConfigMngerTest, TimedLevelTargetsLoadFromTheShippedFile) {
    // A failed load must stop the test here, because the loop below would pass over an empty table
    // without checking anything.
    ASSERT_TRUE(GameConfigMnger::loadLevelTargets());
    EXPECT_EQ(GameConfigMnger::shootLevelTarget.size(), size_t(GameConfigMnger::maxChallengeLevel));
    for (auto& [level, list] : GameConfigMnger::shootLevelTarget) {
        EXPECT_FALSE(list.empty()) << level;
        for (auto [material, count] : list) {
            EXPECT_GE(material, 1);
            EXPECT_LE(material, 11);
            EXPECT_GE(count, 1);
        }
    }
}

TEST_F(GameConfigMngerTest, TimedLevelTargetsFromADamagedFile) {
    testsupport::TempDir dir("levels");
    std::filesystem::create_directories(dir.path() / "Json");
    engine::Paths::setAssetsDir(dir.str());
    // Level 1 is sound, level 2 has one good pair among two bad entries, and level 3 is no list at
    // all.
    std::ofstream(dir.file("Json/levels.json")) << R"([[[1, 3]], [[2, 1], "x", [4]], 7])";
    LogCapture log;
    ASSERT_TRUE(GameConfigMnger::loadLevelTargets());
    EXPECT_EQ(GameConfigMnger::shootLevelTarget[1], (std::vector<std::pair<int, int>>{{1, 3}}));
    EXPECT_EQ(GameConfigMnger::shootLevelTarget[2], (std::vector<std::pair<int, int>>{{2, 1}}));
    EXPECT_TRUE(GameConfigMnger::shootLevelTarget[3].empty());
    // One line each for "x", [4] and 7. Bad entries are dropped and the load still succeeds.
    EXPECT_EQ(log.count("levels: level"), 3);

    std::ofstream(dir.file("Json/levels.json")) << "{ not json";
    // Without this the text read a moment ago could come back from the cache instead of the new
    // file.
    ResourceManager::_Instance().clearCache();
    EXPECT_FALSE(GameConfigMnger::loadLevelTargets());
    // A file that does not parse also empties the table, so targets from the earlier load do not
    // linger.
    EXPECT_TRUE(GameConfigMnger::shootLevelTarget.empty());
}

}  // namespace
