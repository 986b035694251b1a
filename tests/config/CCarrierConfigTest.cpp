/*
 * Checks the random picks that carrier, round and boss records make, and what target records
 * answer. The records come from documents loaded into the static tables of NewShootDefines, or are
 * built by hand. Random picks are mostly drawn many times, and the set of results or their shares
 * compared. The level is set through ctx, which comes with the fixture and also receives the
 * chosen layout and the sounds played.
 */
#include "config/CCarrierConfig.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ConfigTestSupport.h"

using namespace configtest;

namespace {

class CCarrierConfigTest : public ConfigTest {};

TEST_F(CCarrierConfigTest, ObstaclePicksSkipXTargetsBeforeTheirLevel) {
    loadSmall();
    const auto* carrier = NewShootDefines::carrierConfig.find(1);
    ctx.mLevel = 19;
    std::set<int> seen;
    // Enough draws for each allowed kind to turn up, so the set shows the full choice; kind 2
    // joins only once the level reaches 20.
    for (int i = 0; i < 300; ++i) seen.insert(carrier->getRandomBlock());
    EXPECT_EQ(seen, (std::set<int>{8, 9, 12}));
    ctx.mLevel = 20;
    seen.clear();
    for (int i = 0; i < 300; ++i) seen.insert(carrier->getRandomBlock());
    EXPECT_EQ(seen, (std::set<int>{8, 2, 9, 12}));

    // The capture has to exist before the call that logs. A record with no blocks gives 0 and a
    // log line with its idx.
    LogCapture log;
    CCarrierConfig bare;
    bare.idx = 4;
    EXPECT_EQ(bare.getRandomBlock(), 0);
    EXPECT_TRUE(log.has(" 载体 :4 没有可匹配的障碍物"));
}

TEST_F(CCarrierConfigTest, XAndFlashBlocksFallBackToTheLastKind) {
    CCarrierConfig c;
    EXPECT_EQ(c.getXTargetBlock(), 0);
    EXPECT_EQ(c.getFlashTargetBlock(), 0);
    // 3 is returned although it is not last, so it was picked by its kind. With neither kind in
    // the list, both calls give the last entry, 12.
    c.blocks = {8, 12, 3, 10};
    EXPECT_EQ(c.getXTargetBlock(), 3);
    EXPECT_EQ(c.getFlashTargetBlock(), 10);
    c.blocks = {8, 12};
    EXPECT_EQ(c.getXTargetBlock(), 12);
    EXPECT_EQ(c.getFlashTargetBlock(), 12);
}

TEST_F(CCarrierConfigTest, MovementMeetsTheRouteSet) {
    auto level = smallLevelDoc();
    level["routeMusterConfig"] = json(R"([
        {"idx": 1, "loopRoutesId": [1]},
        {"idx": 2, "rotationsId": [1]},
        {"idx": 3, "noLoopRoutesId": [1], "rotationsId": [1]},
        {"idx": 4, "newLoopRoutesId": [1], "newNoLoopRoutesId": [1]},
        {"idx": 5, "newLoopRoutesId": [1]}])");
    // Kind 2 is listed twice and so weighs double: on route set 1 it should come up in 2 of 3
    // draws, kind 3 in 1 of 3.
    level["carrierConfig"] = json(R"([{"idx": 1, "emotion": [1, 2, 3, 4, 5, 6, 7, 8, 2], "appear": [2, 3]},
                                      {"idx": 6, "emotion": [2], "appear": [1]}])");
    ASSERT_TRUE(NewShootDefines::initFromDocuments(level, smallBossDoc()));
    const auto* c = NewShootDefines::carrierConfig.find(1);
    struct Case { int muster; bool no4; std::map<int, int> share; };  // kind -> weight
    for (const auto& k : {Case{1, false, {{2, 2}, {3, 1}}}, Case{2, false, {{5, 1}}},
                          Case{3, false, {{4, 1}, {5, 1}, {6, 1}}}, Case{3, true, {{5, 1}, {6, 1}}},
                          Case{4, false, {{7, 1}, {8, 1}}}}) {
        std::map<int, int> seen;
        const int n = 3000;
        for (int i = 0; i < n; ++i) ++seen[c->getRandomAniEmotion(k.muster, k.no4)];
        int weights = 0;
        for (auto& [kind, w] : k.share) weights += w;
        // Checked before the shares, because seen[kind] would add a missing kind to the map.
        ASSERT_EQ(seen.size(), k.share.size()) << k.muster;
        for (auto& [kind, w] : k.share) EXPECT_NEAR(double(seen[kind]) / n, double(w) / weights, 0.05) << kind;
    }
    LogCapture log;
    EXPECT_EQ(c->getRandomAniEmotion(5, false), 1);  // one of the two new lists is empty
    EXPECT_TRUE(log.has("没找到合适的行为模式"));
    // Carrier 6 lists only kind 2, which does not fit set 2 with its rotations, so the pick falls
    // back to 1. Set 0, which is not in the table, ends the same way.
    EXPECT_EQ(NewShootDefines::carrierConfig.find(6)->getRandomAniEmotion(2, false), 1);
    EXPECT_EQ(c->getRandomAniEmotion(0, false), 1);
}

TEST_F(CCarrierConfigTest, StandingGetsRarerWithTheLevel) {
    loadSmall();
    const auto* c = NewShootDefines::carrierConfig.find(6);  // loops only, route set 1 has loops
    struct Case { int level; double standing; };
    for (auto k : {Case{1, 1.0}, Case{10, 0.501}, Case{100, 0.251}}) {
        ctx.mLevel = k.level;
        int stand = 0;
        const int n = 4000;
        for (int i = 0; i < n; ++i) stand += c->getRandomEmotion(1) == 1;
        EXPECT_NEAR(double(stand) / n, k.standing, 0.03) << k.level;
    }
}

TEST_F(CCarrierConfigTest, AppearAndLayoutPicks) {
    loadSmall();
    std::set<int> appear;
    for (int i = 0; i < 100; ++i) appear.insert(NewShootDefines::carrierConfig.find(1)->getRandomAppear());
    EXPECT_EQ(appear, (std::set<int>{1, 2}));
    const auto* round2 = NewShootDefines::getRoundCfg(10, 2);
    std::set<std::string> names;
    for (int i = 0; i < 100; ++i) {
        // The pick also writes the chosen layout's id to ctx.roundPrefaId, so that is checked
        // after each draw.
        names.insert(round2->getRandomPrefabName());
        EXPECT_TRUE(ctx.roundPrefaId == 1 || ctx.roundPrefaId == 2);
    }
    EXPECT_EQ(names, (std::set<std::string>{"r_min", "b_min"}));
    EXPECT_EQ(NewShootDefines::levelBossConfig.find(3)->getRandomPrefab(), 2);
}

TEST_F(CCarrierConfigTest, TargetRecordReadsItsKeys) {
    loadSmall();
    const auto* t = NewShootDefines::targetConfig.find(9);
    EXPECT_EQ(t->getSizeX(), 2);
    EXPECT_EQ(t->getSizeY(), 3);
    EXPECT_EQ(t->minBlood, 5);
    EXPECT_EQ(t->maxBlood, 50);
    EXPECT_EQ(t->hitSound, 0);  // missing keys read as 0
    EXPECT_TRUE(t->canCarrier(1));
    EXPECT_FALSE(t->canCarrier(6));
    const auto* three = NewShootDefines::targetConfig.find(3);
    three->playHitSound();
    three->playBreakSound();
    EXPECT_EQ(ctx.playedSounds, (std::vector<std::pair<int, bool>>{{36, false}, {37, false}}));
}

}  // namespace
