// A clock moved back and forth between starts must pay no more than honest play: time
// is paid once, the latest time ever seen holds while the clock is behind it, and a
// crash is followed by offline income for the time away only.
#include <gtest/gtest.h>

#include "config/GameConfigMnger.h"
#include "player/PlayerDataModel.h"
#include "player/PlayerTestSupport.h"

using engine::BigInteger;
using playertest::kDay;
using playertest::kNoon;
using playertest::PlayerTest;

namespace {

constexpr int64_t kYear = 365 * kDay;

class ClockFarmingTest : public PlayerTest {
  protected:
    // A start at the clock's time: the login rules, then the offline income paid.
    BigInteger start() {
        restart();
        record->refreshGunList({3, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0});
        record->applyLogin();
        return record->creditOfflineIncome();
    }
    // Going to the background and quitting.
    void quit() { record->onGoingToBackground(); }
    // A start that signs in and takes every gift video the day allows; the gems it gets.
    int startAndCollectGems() {
        start();
        int gems = 0;
        if (!record->isTodaySign()) {
            gems += GameConfigMnger::signinConfig[size_t(record->getSignNumber() - 1)][2];
            record->setSignToday();
        }
        while (record->getDailyGiftAdsLeftCount() > 0) {
            gems += 20;
            record->updateDailyGiftAdsLeft();
        }
        quit();
        return gems;
    }
};

TEST_F(ClockFarmingTest, TripsForwardAndBackPayTheOfflineIncomeOnce) {
    start();
    quit();
    const BigInteger perSecond = record->MoneySpeed();
    ASSERT_GT(perSecond, BigInteger(0));

    // Honest: twenty starts an hour apart each pay their hour.
    BigInteger honest(0);
    int64_t t = kNoon;
    for (int i = 0; i < 20; ++i) {
        t += 3600;
        clock->set(t);
        honest += start();
        quit();
    }
    EXPECT_EQ(honest, perSecond * int64_t(20 * 3600));

    // Ten trips to ten years ahead and back: the first one is paid (up to the cap), the
    // time it jumped over is never paid again.
    BigInteger farmed(0);
    for (int trip = 0; trip < 10; ++trip) {
        SCOPED_TRACE(trip);
        clock->set(t + 10 * kYear);
        const BigInteger ahead = start();
        quit();
        EXPECT_EQ(ahead, trip == 0 ? perSecond * int64_t(LocalServerHelper::offlineMAXTIMES) : BigInteger(0));
        farmed += ahead;
        clock->set(t + trip * 60);  // back to the real day, a minute later each time
        const BigInteger back = start();
        EXPECT_EQ(back, BigInteger(0)) << "a clock set back pays nothing and takes nothing";
        EXPECT_GE(record->GetMoney(), BigInteger(0));
        quit();
        farmed += back;
    }
    EXPECT_LE(farmed, perSecond * int64_t(LocalServerHelper::offlineMAXTIMES));
    EXPECT_LE(farmed, honest);
}

TEST_F(ClockFarmingTest, TripsToTomorrowAndBackSignInAndResetOnlyOnce) {
    const int first = startAndCollectGems();
    EXPECT_EQ(first, 50 + 5 * 20);
    int farmed = 0;
    for (int trip = 0; trip < 10; ++trip) {
        clock->set(kNoon + kDay);
        farmed += startAndCollectGems();
        clock->set(kNoon + 60 * (trip + 1));
        farmed += startAndCollectGems();
    }
    // Tomorrow is paid once: its sign-in and its five videos.
    EXPECT_EQ(farmed, 100 + 5 * 20);

    // The streak survived the trips: the real next day after tomorrow goes on with day 3.
    clock->set(kNoon + 2 * kDay);
    start();
    EXPECT_FALSE(record->isTodaySign());
    EXPECT_EQ(record->getSignNumber(), 3);
    EXPECT_EQ(record->getDailyGiftAdsLeftCount(), GameConfigMnger::dailyGiftAdsCount);
}

TEST_F(ClockFarmingTest, AClockSetBackDuringPlayHoldsTheLatestTimeSilently) {
    start();
    record->setSignToday();
    record->setEnergy(2);
    clock->set(kNoon + 1000);
    ASSERT_EQ(record->energyRecoverLeft(), 360);  // the part past whole intervals is dropped
    ASSERT_EQ(record->Energy(), 4);
    // Back a week: nothing is reset, lost or recovered until the clock passes 1000 s again.
    clock->set(kNoon - 7 * kDay);
    record->applyReturnToGame();
    EXPECT_TRUE(record->isTodaySign());
    EXPECT_EQ(record->getSignNumber(), 1);
    EXPECT_EQ(record->Energy(), 4);
    EXPECT_EQ(record->creditOfflineIncome(), BigInteger(0));
    EXPECT_EQ(server->seenNow(), kNoon + 1000);
    // The latest time survives a restart, and the real clock takes over once past it.
    quit();
    clock->set(kNoon + 500);
    EXPECT_EQ(start(), BigInteger(0));
    EXPECT_EQ(server->latestSeen(), kNoon + 1000);
    clock->set(kNoon + 1000 + 120);
    record->applyReturnToGame();
    EXPECT_EQ(record->creditOfflineIncome(), record->MoneySpeed() * int64_t(120));
}

TEST_F(ClockFarmingTest, AKillDuringPlayPaysOnlyTheTimeAwayAtTheNextStart) {
    start();
    quit();
    clock->advance(30);
    start();
    const BigInteger perSecond = record->MoneySpeed();
    // Twenty seconds of play, then the game is killed (no trip to the background).
    for (int i = 0; i < 20 * 60; ++i) {
        if (i % 60 == 0) clock->advance(1);
        server->notePlay(1.0f / 60);
    }
    clock->advance(60);
    EXPECT_EQ(start(), perSecond * int64_t(60)) << "the session it killed is not paid again";

    // Time in the background is not "seen": it is paid as offline time on return.
    quit();
    for (int i = 0; i < 600; ++i) {
        clock->advance(1);
        server->notePlay(1.0f);
    }
    record->applyReturnToGame();
    EXPECT_EQ(record->creditOfflineIncome(), perSecond * int64_t(600));
}

}  // namespace
