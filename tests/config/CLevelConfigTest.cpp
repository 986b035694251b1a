/*
 * Checks how a level number becomes a record of hit points and target counts, and how genTargets
 * turns that record into the targets of one round. Most tests load the small documents, set
 * ctx.mLevel, fetch the record with NewShootDefines::getLevelInfo and then generate. The results
 * land in two places: targetList and targetNum in the record, and SpecialBottleNum in the
 * installed context. Tests that need odd numbers build a CLevelConfig directly and overwrite its
 * fields before generating.
 */
#include "config/CLevelConfig.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>

#include "ConfigTestSupport.h"

using namespace configtest;

namespace {

class CLevelConfigTest : public ConfigTest {};

TEST_F(CLevelConfigTest, LevelOneRoundsFollowTheGuideCounts) {
    loadSmall();
    ctx.mLevel = 1;
    CLevelConfig* one = NewShootDefines::getLevelInfo(1);
    EXPECT_EQ(one->bloodTotal, 3);
    EXPECT_EQ(one->bloodMax, 1);
    for (int round = 1; round <= 4; ++round) {
        one->genTargets(false, round);
        EXPECT_EQ(one->targetList, (std::vector<int>{1})) << round;
        EXPECT_EQ(ctx.SpecialBottleNum, 0);  // 1 - 1/1 leaves no chance of bottles in level 1
    }
    // Round 5 uses up the whole level: three targets of bloodMax 1 make the bloodTotal of 3.
    one->genTargets(false, 5);
    EXPECT_EQ(one->targetList, (std::vector<int>{1, 1, 1}));
}

TEST_F(CLevelConfigTest, GeneratedParametersFollowTheFormulas) {
    loadSmall();
    struct Case { int level, total, max, min, numMin, numMax; };
    // The rows fit bloodMax = bloodTotal / numMin and bloodMin = bloodTotal / numMax as whole
    // numbers: level 11 has 44, so 44 / 7 gives 6 and 44 / 10 gives 4. Rows 10 and 11 sit on
    // either side of the step from 4-5 to 7-10 targets. The total is 4 per level up to the row for
    // 210, but 5 per level at 420.
    for (auto c : {Case{2, 8, 2, 1, 4, 5}, Case{10, 40, 10, 8, 4, 5}, Case{11, 44, 6, 4, 7, 10},
                   Case{100, 400, 57, 40, 7, 10}, Case{210, 840, 120, 84, 7, 10}, Case{420, 2100, 300, 210, 7, 10}}) {
        const CLevelConfig* l = NewShootDefines::getLevelInfo(c.level);
        EXPECT_EQ(l->bloodTotal, c.total) << c.level;
        EXPECT_EQ(l->bloodMax, c.max) << c.level;
        EXPECT_EQ(l->bloodMin, c.min) << c.level;
        EXPECT_EQ(l->numMin, c.numMin) << c.level;
        EXPECT_EQ(l->numMax, c.numMax) << c.level;
    }
}

TEST_F(CLevelConfigTest, LevelsAboveTheLimitRepeatLevel420) {
    loadSmall();
    const CLevelConfig* top = NewShootDefines::getLevelInfo(420);
    for (int level : {421, 500, 3000}) {
        const CLevelConfig* l = NewShootDefines::getLevelInfo(level);
        // The record keeps the level that was asked for; its numbers are those of level 420.
        EXPECT_EQ(l->idx, level);
        EXPECT_EQ(l->bloodTotal, top->bloodTotal);
        EXPECT_EQ(l->bloodMax, top->bloodMax);
        EXPECT_EQ(l->bloodMin, top->bloodMin);
        EXPECT_EQ(l->numMin, top->numMin);
        EXPECT_EQ(l->numMax, top->numMax);
        EXPECT_FLOAT_EQ(l->salt, top->salt);
    }
}

TEST_F(CLevelConfigTest, HugeLevelsRepeatTheLimitWithoutGeneratingEveryLevel) {
    loadSmall();
    const CLevelConfig* huge = NewShootDefines::getLevelInfo(2147483647);
    const CLevelConfig* top = NewShootDefines::getLevelInfo(420);
    EXPECT_EQ(huge->idx, 2147483647);
    EXPECT_EQ(huge->bloodTotal, top->bloodTotal);
    EXPECT_EQ(huge->bloodMax, top->bloodMax);
    // One record per level up to the huge number could not stay under this bound, while the 420
    // regular levels and a few extra lookups fit.
    EXPECT_LT(NewShootDefines::levelDict.size(), 500u);
    EXPECT_EQ(NewShootDefines::getLevelInfo(1000)->bloodMin, top->bloodMin);
    EXPECT_EQ(NewShootDefines::getLevelInfo(0)->idx, 1);  // read as level 1
}

TEST_F(CLevelConfigTest, RangeNumIsAboveMinUnlessTheDrawIsZero) {
    int fives = 0;
    for (int i = 0; i < 500; ++i) {
        int n = CLevelConfig::getRangeNum(4, 5);
        ASSERT_TRUE(n == 4 || n == 5);
        fives += n == 5;
    }
    // The lower end comes up only on a draw of exactly zero, so one 4 in 500 draws is tolerated.
    EXPECT_GE(fives, 499);
    EXPECT_EQ(CLevelConfig::getRangeNum(7, 7), 7);
}

TEST_F(CLevelConfigTest, RoundsShareOutTheLevelsHitPoints) {
    loadSmall();
    for (int level : {2, 7, 11, 55, 200, 420}) {
        ctx.mLevel = level;
        CLevelConfig* l = NewShootDefines::getLevelInfo(level);
        for (int i = 0; i < 30; ++i) {
            l->genTargets(false, 1);
            ASSERT_EQ(int(l->targetList.size()), l->targetNum) << level;
            EXPECT_GE(l->targetNum, l->numMin);
            EXPECT_LE(l->targetNum, l->numMax);
            for (int b : l->targetList) {
                EXPECT_GE(b, 1) << level;
                EXPECT_LE(b, l->bloodMax) << level;
            }
            // Drawn hit points may leave part of the total unused, but must not exceed it.
            EXPECT_LE(std::accumulate(l->targetList.begin(), l->targetList.end(), 0), l->bloodTotal);
        }
    }
}

TEST_F(CLevelConfigTest, ExpectedTargetComesFirstWithItsMinimumBlood) {
    loadSmall();
    ctx.mLevel = 30;
    ctx.mExpectList = {9};  // minBlood 5
    CLevelConfig* l = NewShootDefines::getLevelInfo(30);
    l->genTargets(false, 2);
    ASSERT_FALSE(l->targetList.empty());
    EXPECT_EQ(l->targetList.front(), 5);
    EXPECT_EQ(int(l->targetList.size()), l->targetNum + 1);  // one fewer from the share-out
}

TEST_F(CLevelConfigTest, BloodThatRunsOutIsLoggedAndStops) {
    loadSmall();
    LogCapture log;
    CLevelConfig l(50);
    l.bloodTotal = 3;
    // Equal bounds fix the count at 6, and 3 hit points cannot give six targets at least one each.
    l.numMin = l.numMax = 6;
    l.bloodMin = 1;
    l.bloodMax = 1;
    l.genTargets(false, 1);
    EXPECT_TRUE(log.has("!!!!!exception zero blood(level:50,num:6,wrong:0)"));
    EXPECT_TRUE(l.targetList.empty());

    // An expected target heavier than the whole level leaves nothing to share out.
    LogCapture log2;
    ctx.mExpectList = {9};  // minBlood 5
    CLevelConfig tiny(50);
    // The expected kind counts as one of the three targets, so the log says num:2. Its 5 hit
    // points stay in the list although the share-out fails.
    tiny.bloodTotal = 4;
    tiny.numMin = tiny.numMax = 3;
    tiny.bloodMin = tiny.bloodMax = 1;
    tiny.genTargets(false, 1);
    EXPECT_TRUE(log2.has("!!!!!exception zero blood(level:50,num:2,wrong:0)"));
    EXPECT_EQ(tiny.targetList, (std::vector<int>{5}));

    // The same with one other target: the last one would get -1 hit points.
    LogCapture log3;
    CLevelConfig last(50);
    last.bloodTotal = 4;
    // One target remains after the expected one and gets 4 - 5 = -1, hence num:1 and wrong:-1.
    last.numMin = last.numMax = 2;
    last.genTargets(false, 1);
    EXPECT_TRUE(log3.has("!!!!!exception zero blood(level:50,num:1,wrong:-1)"));
    EXPECT_EQ(last.targetList, (std::vector<int>{5}));
}

TEST_F(CLevelConfigTest, BottleCountsByLevelAndNeverInBossRounds) {
    loadSmall();
    LogCapture log;
    struct Case { int level; std::set<int> allowed; };
    for (const auto& c : {Case{2, {1, 2}}, Case{30, {0, 2, 3, 4}}}) {
        ctx.mLevel = c.level;
        std::set<int> seen;
        for (int i = 0; i < 300; ++i) {
            NewShootDefines::getLevelInfo(c.level)->genTargets(false, 1);
            seen.insert(ctx.SpecialBottleNum);
        }
        // Set equality checks both ways: no other count turned up, and each allowed count came up
        // at least once in 300 rounds.
        EXPECT_EQ(seen, c.allowed) << c.level;
        // 9 is in neither allowed set, so the 0 read below must have been written by the boss
        // round.
        ctx.SpecialBottleNum = 9;
        NewShootDefines::getLevelInfo(c.level)->genTargets(true, 5);
        EXPECT_EQ(ctx.SpecialBottleNum, 0);
    }
    EXPECT_TRUE(log.has("特殊啤酒瓶子数量:0"));
}

TEST_F(CLevelConfigTest, SimpleLevelsStartFromLevelOneDefaults) {
    NewShootDefines::USE_SIMPLE_SHOOTLEVEL = 1;
    CLevelConfig l(40);
    EXPECT_EQ(l.numMin, 1);
    EXPECT_EQ(l.bloodTotal, 3);
    // Until this call the record holds level-one values, such as a total of 3; afterwards the
    // total is 4 * 40 = 160. No documents are loaded for it.
    l.genLevelInfo(nullptr);
    EXPECT_EQ(l.bloodTotal, 160);
}

TEST_F(CLevelConfigTest, SeededGenerationRepeats) {
    loadSmall();
    ctx.mLevel = 77;
    auto run = [&] {
        // Reseeding inside the lambda starts both runs from the same random state. They also share
        // one record, so leftovers from the first run would show up as a difference.
        engine::Random::setMasterSeed(99);
        std::vector<int> all;
        for (int i = 0; i < 5; ++i) {
            NewShootDefines::getLevelInfo(77)->genTargets(false, i + 1);
            auto& t = NewShootDefines::getLevelInfo(77)->targetList;
            all.insert(all.end(), t.begin(), t.end());
            all.push_back(ctx.SpecialBottleNum);
        }
        return all;
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
