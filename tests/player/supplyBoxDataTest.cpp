/*
 * Checks how a supply box is filled with guns and emptied again. Filling is random, so it is
 * tested over many fixed seeds against bounds on count and level and against the total worth of
 * the pile. Emptying is tested through the returned guns and the message sent with the last one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "engine/platform/Random.h"
#include "frame/LogCapture.h"
#include "frame/messages/MessageCenter.h"
#include "player/supplyBoxData.h"

namespace {

// Counts a pile in level 1 guns, where each level doubles the worth: {1, 1, 2} is 1 + 1 + 2 = 4,
// the same as one level 3 gun.
int64_t worth(const std::vector<int>& guns) {
    int64_t w = 0;
    for (int g : guns) w += int64_t(1) << (g - 1);
    return w;
}

struct PileCase {
    int pointGun, maxUnlock, supplyTimes;
    int top, minCount, maxCount, minLevel;
};

TEST(supplyBoxDataTest, PilesAreWorthOneTopGun) {
    const PileCase cases[] = {
        {5, 8, 0, 7, 4, 7, 2},       // top = m - 1, 4 to 6 guns (7 on an exact 1)
        {6, 10, 0, 8, 6, 9, 3},      // top = m - 2
        {8, 13, 3, 9, 10, 14, 4},    // top = m - 4, 10 to 13
        {16, 20, 20, 11, 10, 16, 6}, // tier 2: 16 - 5
        {30, 40, 50, 24, 10, 16, 19},// tier capped at 3: 30 - 6
    };
    for (const PileCase& c : cases) {
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            engine::Random::setMasterSeed(seed);
            supplyBoxData box;
            LogCapture log;
            box.reGenarate(c.pointGun, c.maxUnlock, c.supplyTimes);
            SCOPED_TRACE("m=" + std::to_string(c.maxUnlock) + " seed=" + std::to_string(seed));
            EXPECT_EQ(box.num(), int(box.boxGuns.size()));
            EXPECT_GE(box.num(), c.minCount);
            EXPECT_LE(box.num(), c.maxCount);
            for (int g : box.boxGuns) {
                EXPECT_GE(g, c.minLevel);
                EXPECT_LE(g, c.top);
            }
            // If the generator logs that it gave up looping, the exact worth is not required, but
            // the bounds above still are. Otherwise top 7 demands 2^6 = 64.
            if (!log.contains("genarate cost too many loops:")) {
                EXPECT_EQ(worth(box.boxGuns), int64_t(1) << (c.top - 1));
            }
        }
    }
}

TEST(supplyBoxDataTest, LowTopLevelGivesOnlyFirstGuns) {
    engine::Random::setMasterSeed(7);
    supplyBoxData box;
    box.reGenarate(3, 4, 0);  // 3 - 2 = 1, raised to 2, below the 2^5 budget: all level 1
    EXPECT_GE(box.num(), 10);
    EXPECT_LE(box.num(), 16);
    EXPECT_TRUE(std::all_of(box.boxGuns.begin(), box.boxGuns.end(), [](int g) { return g == 1; }));
}

int g_openAll = 0;
void countOpenAll(const KeyAndValue*) { ++g_openAll; }

TEST(supplyBoxDataTest, PopsFromTheEndAndAnnouncesTheLastOnce) {
    MessageCenter::_Instance().AddListener("UI_supplyBoxOpenAll", MsgHandler(&countOpenAll));
    g_openAll = 0;
    supplyBoxData box;
    EXPECT_EQ(box.popAGun(), 0);
    EXPECT_EQ(box.num(), 0);
    // The pops from an empty box are left out of the count, so only the last real gun may raise
    // it.
    g_openAll = 0;
    box.boxGuns = {3, 4, 5};
    // The guns were assigned directly, so the count has to be set to match.
    box.setNum(3);
    box.isOpen = true;
    EXPECT_EQ(box.popAGun(), 5);
    EXPECT_EQ(box.popAGun(), 4);
    EXPECT_EQ(g_openAll, 0);
    EXPECT_EQ(box.popAGun(), 3);
    EXPECT_EQ(g_openAll, 1);
    EXPECT_FALSE(box.isOpen);
    EXPECT_EQ(box.popAGun(), 0);
    EXPECT_EQ(g_openAll, 1);
    // The message center outlives this test, so the listener must be taken off again.
    MessageCenter::_Instance().RemoveListener("UI_supplyBoxOpenAll", MsgHandler(&countOpenAll));
}

}  // namespace
