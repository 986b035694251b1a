// The reward pages' sums: the daily gift's gems, the time to the next day, the gold
// supply's money as the day's supplies are used up.
#include <gtest/gtest.h>

#include "frame/core/ZorvUtils.h"
#include "main/rewards/GiftPage.h"
#include "main/rewards/GoldGetPage.h"
#include "player/PlayerDataModel.h"
#include "player/PlayerTestSupport.h"

using engine::BigInteger;
using playertest::PlayerTest;

namespace {

class RewardPagesTest : public PlayerTest {};

TEST_F(RewardPagesTest, DailyGiftIsAShareOfTheCheapestGemGunButNeverBelowTheMinimum) {
    boot();
    struct Case {
        int maxUnlock, gems;
    };
    // 20: gems from level 17 at a base price of 150, a fifth of it; 3: no gem guns yet.
    for (Case c : {Case{20, 30}, Case{3, 20}, Case{1, 20}}) {
        record->m_maxUnlock = c.maxUnlock;
        EXPECT_EQ(GiftPage::dailyAward(*record), c.gems) << c.maxUnlock;
    }
    record->m_maxUnlock = 20;
    ASSERT_EQ(record->getMinGemBuyFood(), 17);
    EXPECT_EQ(PlayerDataModel::getFoodGemBasePrice(17), 150);
}

TEST(GiftPageTest, SecondsToTheNextUtcMidnight) {
    struct Case {
        int32_t now, left;
    };
    for (Case c : {Case{0, 86400}, Case{1, 86399}, Case{86399, 1}, Case{86400, 86400},
                   Case{int32_t(playertest::kNoon), 43200}, Case{int32_t(playertest::kNoon + 43190), 10}, Case{-1, 1}}) {
        EXPECT_EQ(GiftPage::secondsToNextDay(c.now), c.left) << c.now;
    }
}

TEST_F(RewardPagesTest, GoldSupplyPaysTheBestGunsPriceAndHalfFromTheFifthOfTheDay) {
    boot();
    record->m_maxUnlock = 8;
    const int level = record->getMaxGoldBuyFood();
    const BigInteger price = record->getPreferenceNowPrice(level);
    ASSERT_GT(price, BigInteger(0));
    for (int taken = 0; taken < 6; ++taken) {
        BigInteger amount(0);
        ASSERT_TRUE(GoldGetPage::supplyAmount(*record, amount));
        const BigInteger expected = taken < 4 ? price : ZorvUtils::bigMutiply(price, 0.5f);
        EXPECT_EQ(amount, expected) << "supplies taken before: " << taken;
        record->UpdateGiftpackTimes(1);
    }
}

}  // namespace
