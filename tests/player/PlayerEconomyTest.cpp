/*
 * Checks the money side of a player record: gun prices in money and gems, the total spent, the
 * choice behind the buy button, income, unlocks, gem levels and daily ratios. Tests seed the store
 * or call the record directly, then compare return values, stored keys, broadcast messages and
 * host toasts. Values put into the store count only after boot() or restart(), because the record
 * loads them while it is being created. Expected prices are literal numbers, so a change to the
 * shipped gun tables makes these tests fail.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/PlayerDataModel.h"
#include "player/PlayerTestSupport.h"
#include "support/TestHost.h"

using engine::BigInteger;
using playertest::MessageLog;
using playertest::PlayerTest;

namespace {

// Adds a host that gathers toasts and reported best scores. SetUp does not boot the record, so a
// test can seed the store first and must call boot() or restart() before it touches record.
class PlayerEconomyTest : public PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        host = std::make_unique<testsupport::TestHost>();
        host->collectToasts = true;
    }
    void TearDown() override {
        host.reset();
        PlayerTest::TearDown();
    }
    std::unique_ptr<testsupport::TestHost> host;
    const std::vector<std::string>& toasts() const { return host->toasts; }
    const std::vector<int>& badgeReports() const { return host->bestScores; }
};

TEST_F(PlayerEconomyTest, MoneyPriceOfGunOneFollowsItsPolynomial) {
    boot();
    struct Case {
        int bought;
        int64_t price;
    };
    // round(4.62 t + 0.51 t^2 + 112.41) in single precision; the base price only before the first.
    for (const Case c :
         {Case{0, 100}, Case{1, 118}, Case{2, 124}, Case{10, 210}, Case{100, 5674}, Case{1000, 514732}}) {
        // At t = 1 the sum is 4.62 + 0.51 + 112.41 = 117.54, hence 118. At t = 0 the polynomial
        // would give 112, so the expected 100 shows that the base price is a case of its own.
        EXPECT_EQ(record->getPreferenceNowPrice(1, c.bought), BigInteger(c.price)) << c.bought;
    }
}

TEST_F(PlayerEconomyTest, MoneyPriceUsesThePurchasesSoFar) {
    boot();
    // A count of -1 asks for the price at the recorded number of purchases, still zero here, so
    // the plain base price comes back.
    EXPECT_EQ(record->getPreferenceNowPrice(5, -1), BigInteger(2090));
    for (int i = 0; i < 10; ++i) record->AddBuyTimesPreference(5);
    // 2090 x e^1.613 with the factor scaled by 10^8 and truncated.
    EXPECT_EQ(record->getPreferenceNowPrice(5, -1), BigInteger(10487));
    EXPECT_EQ(record->getPreferenceNowPrice(5, 10), BigInteger(10487));
    record->AddBuyTimesPreference(2);
    // One purchase of gun 2: 210 x e^0.1613 is about 246.8, and the fraction is dropped.
    EXPECT_EQ(record->getPreferenceNowPrice(2, -1), BigInteger(246));
}

// Each further purchase multiplies the price by about e^0.1613, also far past the point
// where the scaled factor leaves 64 bits.
TEST_F(PlayerEconomyTest, MoneyPriceKeepsGrowingOverManyPurchases) {
    boot();
    for (int gun : {2, 5, 30, 70}) {
        SCOPED_TRACE(gun);
        BigInteger previous = record->getPreferenceNowPrice(gun, 1);
        for (int t = 2; t <= 600; ++t) {
            const BigInteger price = record->getPreferenceNowPrice(gun, t);
            ASSERT_GT(price, previous) << t;
            // Prices are whole numbers, so the ratio strays a little from e^0.1613 = 1.17504: gun
            // 2 goes from 246 to 289, a ratio of 1.1748.
            const double ratio = price.toDouble() / previous.toDouble();
            ASSERT_NEAR(ratio, 1.1750, 0.002) << t;
            previous = price;
        }
    }
}

TEST_F(PlayerEconomyTest, GemPriceGrowsByHalfPerPurchaseRoundedHalfToEven) {
    boot();
    struct Case {
        int gun;
        int bought;
        int price;
    };
    // Bases: gun 2 -> 10, gun 4 -> 15, gun 6 -> 20; gun 1 costs no gems, however often it was
    // bought (the growth overflows to infinity, and infinity times nothing is not a number).
    for (const Case c : {Case{2, 0, 10}, Case{2, 1, 15}, Case{2, 2, 22}, Case{4, 2, 34}, Case{6, 3, 68},
                         Case{1, 5, 0}, Case{1, 1001, 0}, Case{70, 0, 6100}, Case{70, 200, 2147483647},
                         Case{70, 10000, 2147483647}}) {
        // Both ties show the rounding rule: 10 x 1.5^2 = 22.5 goes down to 22, while 20 x 1.5^3 =
        // 67.5 goes up to 68. Prices too large for an int stop at 2147483647.
        EXPECT_EQ(record->getFoodGemPrice(c.gun, c.bought), c.price) << c.gun << "/" << c.bought;
    }
    EXPECT_EQ(PlayerDataModel::getFoodGemBasePrice(6), 20);
    record->AddGemBuyTimesPreference(6);
    record->AddGemBuyTimesPreference(6);
    record->AddGemBuyTimesPreference(6);
    EXPECT_EQ(record->getFoodGemPrice(6, -1), 68);
}

TEST_F(PlayerEconomyTest, TotalFortuneSumsWhatWasPaidUpToTheHighestUnlock) {
    boot();
    for (int i = 0; i < 3; ++i) record->AddBuyTimesPreference(1);
    record->AddBuyTimesPreference(2);
    record->AddBuyTimesPreference(3);
    // The price rises with each purchase, so three of gun 1 cost its prices at counts 0, 1 and 2,
    // not three times 100.
    EXPECT_EQ(record->getPreferenceTotalCostPrice(1), BigInteger(100 + 118 + 124));
    EXPECT_EQ(record->getPreferenceTotalCostPrice(4), BigInteger(0));
    record->UnlockNewFood(2);
    // Guns 2 and 3 were bought before they were unlocked; each enters the total only once the
    // highest level reaches it.
    EXPECT_EQ(record->getAllFortune(), BigInteger(342 + 210));
    record->UnlockNewFood(3);
    EXPECT_EQ(record->getAllFortune(), BigInteger(342 + 210 + 441));
}

// The total spent is a running total kept in the store: it survives a restart, an older
// save without it is added up once, and it always equals the sum over the purchase counts.
TEST_F(PlayerEconomyTest, TotalSpentIsARunningTotalKeptInTheStore) {
    // Recomputes the total from the purchase counts alone, as a reference independent of the
    // stored figure.
    const auto addedUp = [this] {
        BigInteger total(0);
        for (int level = 1; level <= record->getMaxUnlock(); ++level) total += record->getPreferenceTotalCostPrice(level);
        return total;
    };
    boot();
    EXPECT_FALSE(store->has("moneySpent"));
    for (int level : {1, 1, 2, 5, 5, 5, 9}) record->AddBuyTimesPreference(level);
    // The unlock comes after the purchases, so the running total has to take in levels that were
    // bought while still locked.
    record->UnlockNewFood(9);
    ASSERT_EQ(record->getAllFortune(), addedUp());
    EXPECT_EQ(stored("moneySpent"), addedUp().toString());

    restart();
    EXPECT_EQ(record->getAllFortune(), addedUp());
    record->AddBuyTimesPreference(5);
    EXPECT_EQ(record->getAllFortune(), addedUp());

    // A save from before the running total: the counts alone.
    const BigInteger total = record->getAllFortune();
    // With only the total removed, the purchase counts are the one source left, so the figure must
    // be rebuilt from them and written back.
    store->remove("moneySpent");
    restart();
    EXPECT_EQ(record->getAllFortune(), total);
    EXPECT_EQ(stored("moneySpent"), total.toString());

    // A damaged total is added up again rather than trusted.
    store->setString("moneySpent", "lots");
    restart();
    EXPECT_EQ(record->getAllFortune(), total);
}

// buyTimes lists purchase counts with level 1 first, so [0,1] means level 2 was bought once. Its
// price is then 246 and its route to 6 costs 16 x 246 = 3936, more than level 3's 8 x 441 = 3528.
// With 300 in hand level 3 is out of reach and level 2 wins; with 100 neither is affordable, and
// the choice falls back to the cheapest route.
TEST_F(PlayerEconomyTest, BuyButtonPicksTheCheapestWayToTheTopBuyableLevel) {
    struct Case {
        const char* what;
        int maxUnlock;
        std::string buyTimes;
        const char* money;
        int level;
        int64_t price;
    };
    // maxUnlock 10: money buys up to 6, drops start at 2. Cost to reach 6 from level L is
    // 2^(6-L) x price(L): 3360, 3528, 3704, 4180, 4620 at the base prices.
    const std::vector<Case> cases = {
        {"only level one", 1, "[0]", "0", 1, 100},
        {"only level one, rich", 1, "[0]", "1000000000000000000000", 1, 100},
        {"cheapest route", 10, "[0]", "1000000000", 2, 210},
        {"level 2 grew dearer", 10, "[0,1]", "1000000000", 3, 441},
        {"best affordable", 10, "[0,1]", "300", 2, 246},
        {"nothing affordable: best overall", 10, "[0,1]", "100", 3, 441},
        {"band from 6 on", 20, "[0]", "1000000000000000000000000000", 10, 113000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store->setInt("maxUnlock", c.maxUnlock);
        store->setString("moneyBuyTimes", c.buyTimes);
        store->setString("moneyStr", c.money);
        // Reloads the record from this case's values. The log starts only afterwards, so the
        // single message counted below comes from the refresh.
        restart();
        MessageLog log({"UI_buyButtonChange"});
        record->refreshCurrentBuyLevel();
        EXPECT_EQ(record->currentBuyLevel(), c.level);
        EXPECT_EQ(record->ui_currentLevelMoney, BigInteger(c.price));
        ASSERT_EQ(log.count("UI_buyButtonChange"), 1);
        EXPECT_EQ(log.last("UI_buyButtonChange")->key, "uiBuyButton");
        EXPECT_EQ(std::any_cast<int32_t>(log.last("UI_buyButtonChange")->value), c.level);
    }
}

// Money buys up to four levels below the highest unlock, but at least level 1: 6 - 4 = 2 and 70 -
// 4 = 66. Gems start one level above that, and 0 means there is no gem level yet.
TEST_F(PlayerEconomyTest, BuyBands) {
    boot();
    struct Case {
        int maxUnlock, moneyUpTo, firstGem;
    };
    for (const Case c :
         {Case{1, 1, 0}, Case{3, 1, 0}, Case{4, 1, 2}, Case{5, 1, 2}, Case{6, 2, 3}, Case{70, 66, 67}}) {
        record->m_maxUnlock = c.maxUnlock;
        EXPECT_EQ(record->getMaxGoldBuyFood(), c.moneyUpTo) << c.maxUnlock;
        EXPECT_EQ(record->getMinGemBuyFood(), c.firstGem) << c.maxUnlock;
    }
}

TEST_F(PlayerEconomyTest, SpendingMoreThanThereIsIsRefusedWithAToast) {
    boot();
    MessageLog log({"DollarChange", "DiamondChange"});
    // The balance starts at 120000, one short of this spend. A refusal returns the untouched
    // balance and writes nothing.
    EXPECT_EQ(record->MoneyChange(BigInteger(-120001)), BigInteger(120000));
    EXPECT_EQ(toasts(), std::vector<std::string>{"FoodShopPage_money_not_enough"});
    EXPECT_FALSE(store->has("moneyStr"));
    EXPECT_EQ(record->MoneyChange(BigInteger(-120000)), BigInteger(0));
    EXPECT_EQ(stored("moneyStr"), "0");
    EXPECT_EQ(record->DiamondChange(-11, ""), "10");
    EXPECT_EQ(toasts().back(), "FoodShopPage_gem_not_enough");
    EXPECT_EQ(record->DiamondChange(-10, ""), "0");
    EXPECT_EQ(record->DiamondChange(7, "reward"), "7");
    EXPECT_EQ(store->getInt("gold", -1), 7);
    EXPECT_EQ(log.entries.size(), 0u);  // callers send the messages themselves

    // The money payload is the -5 passed in, although the balance is 0 and cannot cover it; the
    // gem payload is the new balance, 7 + 3 = 10.
    record->UpdateMoney(BigInteger(-5));
    record->UpdateGem(3, "gift");
    ASSERT_EQ(log.count("DollarChange"), 1);
    EXPECT_EQ(log.last("DollarChange")->key, "money");
    EXPECT_EQ(std::any_cast<BigInteger>(log.last("DollarChange")->value), BigInteger(-5));
    EXPECT_EQ(std::any_cast<int32_t>(log.last("DiamondChange")->value), 10);
}

// Level 1 earns 5, level 2 earns 10 and level 3 earns 20. doubleSeat is the level of a gun beside
// the board, 0 for none, whose income counts twice: {1, 1, 2} with 3 gives 5 + 5 + 10 + 2 x 20 =
// 60. The speed-up multiplies the whole sum: (10 + 10 + 40) x 5 = 300.
TEST_F(PlayerEconomyTest, IncomeFollowsTheBoard) {
    struct Case {
        const char* what;
        std::vector<int> board;
        int doubleSeat;
        int speedUp;
        const char* speed;
    };
    const std::vector<Case> cases = {
        {"first gun", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 1, "5"},
        {"merged pair and a third", {0, 2, 0, 3}, 0, 1, "30"},
        {"double seat earns twice", {1, 1, 2}, 3, 1, "60"},
        {"empty board", {}, 0, 1, "0"},
        {"speed-up multiplies", {2, 2}, 3, 5, "300"},
        {"all top guns",
         {70, 70, 70, 70, 70, 70, 70, 70, 70, 70, 70, 70},
         70,
         1,
         "1779414287235256000000000"},
    };
    boot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        record->setDoubleSeat(c.doubleSeat);
        record->mSpeedUpRatio = c.speedUp;
        record->refreshGunList(c.board);
        EXPECT_EQ(record->MoneySpeed().toString(), c.speed);
        EXPECT_EQ(record->getGunList(), c.board);
        // The stored speed leaves the speed-up out.
        EXPECT_EQ(BigInteger(stored("moneySpeed")) * int64_t(c.speedUp), record->MoneySpeed());
    }
    MessageLog log({"IncomeSpeed"});
    record->setIncomeSpeed(BigInteger(77));
    EXPECT_EQ(log.last("IncomeSpeed")->key, "speed");
    EXPECT_EQ(std::any_cast<BigInteger>(log.last("IncomeSpeed")->value), BigInteger(77));
}

TEST_F(PlayerEconomyTest, UnlockingRaisesTheHighestLevelOnlyUpwards) {
    boot();
    MessageLog log({"game_unlockNewGun"});
    // Level 1 is already unlocked on a fresh save, so nothing is announced or stored.
    record->UnlockNewFood(1);
    EXPECT_EQ(log.count("game_unlockNewGun"), 0);
    EXPECT_FALSE(store->has("maxUnlock"));
    record->UnlockNewFood(4);
    record->UnlockNewFood(3);
    EXPECT_EQ(record->getMaxUnlock(), 4);
    EXPECT_EQ(log.count("game_unlockNewGun"), 1);
    EXPECT_FALSE(log.last("game_unlockNewGun")->hasPayload);
    // Level 71 lies beyond the top gun, 70, and is ignored.
    record->UnlockNewFood(71);
    EXPECT_EQ(record->getMaxUnlock(), 4);
}

TEST_F(PlayerEconomyTest, UnlockingGunFifteenResetsTodaysSupplies) {
    store->setInt("supplyTimes", 9);
    store->setInt("maxUnlock", 14);
    boot();
    EXPECT_EQ(record->getSupplyTimes(), 9);
    record->UnlockNewFood(15);
    EXPECT_EQ(record->getSupplyTimes(), 0);
    EXPECT_EQ(store->getInt("supplyTimes", -1), 0);
    EXPECT_EQ(store->getInt("lastSupplyDay", -1), playertest::kToday);
}

TEST_F(PlayerEconomyTest, BestScoreAndGemLevel) {
    boot();
    EXPECT_TRUE(record->checkUpdateBadge(3000));
    // Equalling the best score is no improvement, so only the first 3000 reaches the host.
    EXPECT_FALSE(record->checkUpdateBadge(3000));
    EXPECT_FALSE(record->checkUpdateBadge(10));
    EXPECT_EQ(badgeReports(), std::vector<int>{3000});
    EXPECT_EQ(record->GetNextGemLevelScore(), 2000);
    auto row = record->GetNextGemLevelData();
    ASSERT_TRUE(row);
    EXPECT_EQ(*row, (std::array<int, 4>{1, 2000, 21, 8}));
    // While this callback returns true, no gem level row is offered even though one exists.
    host->guide = [] { return true; };
    EXPECT_FALSE(record->GetNextGemLevelData());
    host->guide = nullptr;
    store->setInt("gemLevel", 40);
    restart();
    EXPECT_EQ(record->GetNextGemLevelScore(), 140000);
    // Level 40 is the last with a further goal; past it the score reads 0 and there is no row.
    record->UpdateGemLevel();
    EXPECT_EQ(record->m_gemLevel, 41);
    EXPECT_EQ(record->GetNextGemLevelScore(), 0);
    EXPECT_FALSE(record->GetNextGemLevelData());
}

TEST_F(PlayerEconomyTest, ShotRewardAndGoldSupplyRatiosByTodaysCount) {
    boot();
    struct Case {
        int times;
        float ratio;
    };
    for (const Case c :
         {Case{0, 1.0f}, Case{3, 1.0f}, Case{4, 0.5f}, Case{10, 0.25f}, Case{31, 0.1f}, Case{60, 0.1f}}) {
        // Counts 3 and 4 stand on either side of the first drop, from the full amount to half.
        record->m_giftPackTimes = c.times;
        EXPECT_FLOAT_EQ(record->getNowGoldSupplyNum(), c.ratio) << c.times;
    }
    // The shot ratio stays at 0.1 for these counts, even for a negative one.
    for (int n : {-1, 0, 5, 11, 12, 400}) {
        record->m_shootTimes = n;
        EXPECT_FLOAT_EQ(record->getNowShootRewardRatio(), 0.1f) << n;
    }
}

}  // namespace
