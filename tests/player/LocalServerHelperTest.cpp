/*
 * Checks the in-process helper that answers the game's server requests from saved values and a
 * clock the test controls. Time away becomes offline income, whole intervals become energy, and a
 * change of UTC day moves the sign-in streak and resets the daily counts. Tests set the store or
 * clock, boot or restart the record, then apply a login or a return to the game and read the
 * record back. The helper keeps the latest time seen, so a clock moved backwards neither pays nor
 * resets anything. Stored values outlive a restart, so table tests empty the store before each
 * case.
 */
#include "player/LocalServerHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "player/PlayerDataModel.h"
#include "player/PlayerTestSupport.h"

using engine::BigInteger;
using playertest::kDay;
using playertest::kNoon;
using playertest::kToday;
using playertest::PlayerTest;
using Json = engine::Json::Ordered;

namespace {

class LocalServerTest : public PlayerTest {
  protected:
    // Gives the raw answer without touching the record; startDay() is the variant that applies the
    // login rules to it.
    Json login() { return server->request(LOCAL_HELPER_TYPE::LOGIN); }
    // The game's day start: the login rules applied to the record.
    void startDay() { record->applyLogin(); }
};

TEST_F(LocalServerTest, FirstLoginAnswersTheFreshState) {
    boot();
    const Json answer = login();
    EXPECT_EQ(answer["challengeEnergy"], 5);
    EXPECT_EQ(answer["signinDay"], 1);
    EXPECT_EQ(answer["todaySignin"], 0);
    EXPECT_EQ(answer["giftAdsLeftCount"], 5);
    EXPECT_EQ(answer["supplyTimes"], 0);
    EXPECT_EQ(answer["shootTimes"], 0);
    EXPECT_EQ(answer["giftTimes"], 0);
    EXPECT_EQ(answer["freeGunTimes"], 0);
    // Nothing was saved about going offline yet, so the answer leaves these fields out instead of
    // sending zeros.
    EXPECT_FALSE(answer.contains("offlineGold"));
    EXPECT_FALSE(answer.contains("needPopup"));
    // The answer holds no negative time even at full energy, unlike record->energyRecoverLeft(),
    // which gives -1 there.
    EXPECT_GE(answer["energyRecoverLeft"].get<int>(), 0);
    record->parseFromServer(&answer, true);
    EXPECT_EQ(record->getSignNumber(), 1);
    EXPECT_FALSE(record->isTodaySign());
    EXPECT_EQ(record->LastOfflineReward(), BigInteger(0));
}

TEST_F(LocalServerTest, OfflineIncomeIsCappedAndPopsFromTenMinutes) {
    // The time away is paid up to 7200 s, and the pop-up starts at exactly 600 s. Three hours are
    // 10800 s, so 7200 are paid; 599 s are paid in full but without a pop-up. A negative time pays
    // nothing.
    struct Case {
        const char* what;
        int64_t away;
        int64_t paidSeconds;
        int popup;
    };
    const std::vector<Case> cases = {
        {"three hours", 3 * 3600, 7200, 1},
        {"five minutes", 300, 300, 0},
        {"just under ten minutes", 599, 599, 0},
        {"ten minutes", 600, 600, 1},
        {"one second", 1, 1, 0},
        {"no time", 0, 0, 0},
        {"a year", 365 * kDay, 7200, 1},
        {"sixty years", 60 * 365 * kDay, 7200, 1},
        {"clock went back an hour", -3600, 0, 0},
        {"clock went back a day", -kDay, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A saved offline time or latest time from the case before would change this one, above
        // all after the cases that jump years ahead.
        for (const auto& k : store->keys()) store->remove(k);
        clock->set(kNoon);
        boot();
        // An uneven speed shows rounding errors, and 1000003 * 7200 = 7200021600 does not fit in
        // 32 bits.
        record->setMoneySpeed(BigInteger(1000003));
        // Marks the start of the time away, so it must come before the clock moves.
        record->onGoingToBackground();
        clock->advance(c.away);
        // Works out the reward but does not add it to the money. The balance read below is
        // therefore still the one before the payment, which creditOfflineIncome() makes.
        record->applyReturnToGame();
        EXPECT_EQ(record->LastOfflineReward(), BigInteger(1000003) * c.paidSeconds);
        EXPECT_EQ(record->OfflineNeedPop(), c.popup == 1);
        const BigInteger before = record->GetMoney();
        record->creditOfflineIncome();
        EXPECT_EQ(record->GetMoney() - before, BigInteger(1000003) * c.paidSeconds);
        // Credited once: neither a second payment nor a second answer adds anything.
        EXPECT_EQ(record->creditOfflineIncome(), BigInteger(0));
        record->applyReturnToGame();
        EXPECT_EQ(record->LastOfflineReward(), BigInteger(0));
        record->creditOfflineIncome();
        EXPECT_EQ(record->GetMoney() - before, BigInteger(1000003) * c.paidSeconds);
    }
}

// 10 per second, times 5 for the speed-up, times 100 s gives 5000. The answer carries the sum as
// text, and 100 s are too short for the pop-up.
TEST_F(LocalServerTest, OfflineIncomeUsesTheSpeedUpRunningAtTheTime) {
    boot();
    record->setMoneySpeed(BigInteger(10));
    record->mSpeedUpRatio = 5;
    server->callOffline();
    clock->advance(100);
    const Json answer = server->request(LOCAL_HELPER_TYPE::GETONLINE);
    EXPECT_EQ(answer["offlineGold"], "5000");
    EXPECT_EQ(answer["needPopup"], 0);
}

// The game goes to the background and is then started anew instead of returning. The login has to
// find the saved time and pay 1000 s * 2. No time passes before the second restart, so nothing is
// left to pay.
TEST_F(LocalServerTest, LoginAfterAQuitWithoutBackgroundStillPaysOnce) {
    boot();
    record->setMoneySpeed(BigInteger(2));
    record->onGoingToBackground();
    clock->advance(1000);
    restart();
    startDay();
    EXPECT_EQ(record->LastOfflineReward(), BigInteger(2000));
    EXPECT_EQ(record->creditOfflineIncome(), BigInteger(2000));
    restart();
    startDay();
    EXPECT_EQ(record->creditOfflineIncome(), BigInteger(0));
}

// One point comes back per 360 s, up to 5. From 0 energy, 1079 s hold two whole intervals; the 359
// s left over are dropped and the wait starts again at 360. From 3 energy, 359 s give nothing and
// leave 1 s.
TEST_F(LocalServerTest, EnergyRecoversOnePointPerWholeInterval) {
    struct Case {
        int energy;
        int64_t since;  // seconds since the recovery clock was set
        int expected;
        int left;  // -1: at the cap
    };
    const std::vector<Case> cases = {
        {3, 1000, 5, -1},             // 3 + 2, the remaining 280 s dropped at the cap
        {3, 359, 3, 1},               // not yet
        {3, 360, 4, 360},             // one point, the clock restarts
        {0, 720, 2, 360},             // two points
        {0, 1079, 2, 360},            // two points, the rest dropped
        {1, 20 * 365 * kDay, 5, -1},  // years later: only up to the cap
        {4, 0, 4, 360},
        {2, -kDay, 2, 360},  // the clock went back a day: counts from the latest time seen
        {2, -5, 2, 360},     // a few seconds back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.energy << " after " << c.since);
        for (const auto& k : store->keys()) store->remove(k);
        // Written straight to the store before the restart, so the record loads this state as if
        // saved by an earlier run.
        store->setInt("energy", c.energy);
        store->setInt("lastRecoverEnergy", kNoon);
        clock->set(kNoon + c.since);
        restart();
        // Asked before Energy(), because this call also hands out the points that are due and
        // restarts the wait.
        EXPECT_EQ(record->energyRecoverLeft(), c.left);
        EXPECT_EQ(record->Energy(), c.expected);
        EXPECT_EQ(store->getInt("energy", -1), c.expected);
        if (c.since < 0) {
            // With the clock behind, the saved start must not move back; otherwise the same time
            // could be earned again once the clock is put right.
            EXPECT_EQ(store->getInt("lastRecoverEnergy", -1), kNoon);
        }
    }
}

// The wait belongs to the first point lost. Dropping to 4 starts it, and dropping to 3 after 100 s
// leaves it running with 260 s to go. Restarting it on each use would keep a busy player from
// recovering anything.
TEST_F(LocalServerTest, EnergyClockStartsWhenEnergyFallsFromTheCap) {
    boot();
    record->setEnergy(4);
    EXPECT_EQ(store->getInt("lastRecoverEnergy", -1), kNoon);
    clock->advance(100);
    record->setEnergy(3);
    EXPECT_EQ(store->getInt("lastRecoverEnergy", -1), kNoon);  // already running
    EXPECT_EQ(record->energyRecoverLeft(), 260);
    clock->advance(260);
    EXPECT_EQ(record->energyRecoverLeft(), 360);
    EXPECT_EQ(record->Energy(), 4);
    // A reward above the cap and a fall to below it also start the clock now.
    record->setEnergy(7);
    // These 5000 s hold 13 whole intervals, but time spent above the cap earns nothing. The wait
    // starts at the moment energy falls to 2, so the energy stays at 2.
    clock->advance(5000);
    record->setEnergy(2);
    EXPECT_EQ(store->getInt("lastRecoverEnergy", -1), kNoon + 360 + 5000);
    EXPECT_EQ(record->energyRecoverLeft(), 360);
    EXPECT_EQ(record->Energy(), 2);
}

// At full energy there is no wait to report, and asking must not write a start time, which would
// later count time spent at the cap.
TEST_F(LocalServerTest, EnergyAtTheCapAsksNothing) {
    boot();
    EXPECT_EQ(record->energyRecoverLeft(), -1);
    EXPECT_FALSE(store->has("lastRecoverEnergy"));
}

// One step of a sign-in story: move to a day, look at the status, maybe sign.
struct SignStep {
    int64_t day;  // days after kToday
    // What the login shows before this step signs. A later step may repeat a day or go back to an
    // earlier one.
    int shownIndex;
    bool shownSigned;
    bool sign;
};

// The index grows by one when the day before was signed, goes from 7 back to 1, and falls to 1
// after a gap. In the second story days 0 and 1 are signed as 1 and 2; day 2 is missed, so day 3
// shows 1 again and day 4 shows 2.
TEST_F(LocalServerTest, SignInStreaks) {
    struct Story {
        const char* what;
        std::vector<SignStep> steps;
    };
    const std::vector<Story> stories = {
        {"nine days in a row wrap after seven",
         {{0, 1, false, true},
          {1, 2, false, true},
          {2, 3, false, true},
          {3, 4, false, true},
          {4, 5, false, true},
          {5, 6, false, true},
          {6, 7, false, true},
          {7, 1, false, true},
          {8, 2, false, true}}},
        {"a missed day starts again",
         {{0, 1, false, true}, {1, 2, false, true}, {3, 1, false, true}, {4, 2, false, false}}},
        {"day 8 with index 5, then day 10",
         {{0, 1, false, true},
          {1, 2, false, true},
          {2, 3, false, true},
          {3, 4, false, true},
          {4, 5, false, true},
          {6, 1, false, true},
          {6, 1, true, false}}},
        {"signing twice on one day keeps the index",
         {{0, 1, false, true}, {0, 1, true, true}, {0, 1, true, false}, {1, 2, false, true}}},
        {"a day without signing is a missed day",
         {{0, 1, false, true}, {1, 2, false, false}, {2, 1, false, true}}},
        // A day is signed once however the clock moves: set back, the latest day seen
        // holds until the real one passes it, and the streak goes on from there.
        {"clock set back a day: still signed, the same day again is not a new one",
         {{0, 1, false, true}, {1, 2, false, true}, {0, 2, true, false}, {1, 2, true, false}, {2, 3, false, true}}},
        {"clock set back years then forward again",
         {{0, 1, false, true}, {-3000, 1, true, false}, {0, 1, true, false}, {1, 2, false, true}}},
    };
    for (const auto& story : stories) {
        SCOPED_TRACE(story.what);
        for (const auto& k : store->keys()) store->remove(k);
        clock->set(kNoon);
        boot();
        for (size_t i = 0; i < story.steps.size(); ++i) {
            const SignStep& s = story.steps[i];
            SCOPED_TRACE(testing::Message() << "step " << i << " day " << s.day);
            // Counted from the fixed noon, not from the step before, so a step's day does not
            // depend on the steps around it.
            clock->set(kNoon + s.day * kDay);
            restart();
            startDay();
            EXPECT_EQ(record->getSignNumber(), s.shownIndex);
            EXPECT_EQ(record->isTodaySign(), s.shownSigned);
            if (s.sign) {
                // Some steps sign a day that is already signed. The saved index must then stay as
                // it is instead of moving on.
                record->setSignToday();
                EXPECT_TRUE(record->isTodaySign());
                EXPECT_EQ(store->getInt("lastSignIndx", -1), s.shownIndex);
                // A second start on the same day proves that the signature is read back from the
                // store and not just held in memory.
                restart();
                startDay();
                EXPECT_TRUE(record->isTodaySign());
                EXPECT_EQ(record->getSignNumber(), s.shownIndex);
            }
        }
    }
}

TEST_F(LocalServerTest, SignStatusMessage) {
    boot();
    // Set up before signing, since it can count just the messages sent while it listens.
    playertest::MessageLog log({"setSignStatus"});
    record->setSignToday();
    EXPECT_EQ(log.count("setSignStatus"), 1);
    EXPECT_FALSE(log.last("setSignStatus")->hasPayload);
}

// Counters used during a day: which are reset by a later start.
TEST_F(LocalServerTest, DailyCountersResetAtTheUtcDayBoundary) {
    struct Case {
        const char* what;
        int64_t at;  // seconds after the moment of use, 23:59:00 UTC
        // The offset changes local time only. With five hours east or eight hours west, the reset
        // still comes 60 s after the moment of use.
        int utcOffset;
        bool reset;
    };
    const std::vector<Case> cases = {
        {"same minute", 30, 0, false},
        {"last second of the day", 59, 0, false},
        {"midnight UTC", 60, 0, true},
        {"local midnight east of UTC is not a new day", 59, 5 * 3600, false},
        {"midnight UTC seen from the west", 60, -8 * 3600, true},
        {"a week later", 7 * kDay, 0, true},
        {"clock went back over midnight", -kDay, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& k : store->keys()) store->remove(k);
        const int64_t use = kToday * kDay + 23 * 3600 + 59 * 60;
        clock->set(use);
        clock->setUtcOffset(c.utcOffset);
        boot();
        startDay();
        // Two videos take the allowance from 5 to 3, the value expected below when the day has not
        // changed.
        record->updateDailyGiftAdsLeft();
        record->updateDailyGiftAdsLeft();
        record->updateSupplyTimes();
        record->UpdateGiftpackTimes(4);
        record->UpdateFreeGunTimes(2);
        record->updateShootTimes(3);
        record->updateSupplyTimes();  // synchronises the shoot count too
        clock->set(use + c.at);
        // The new day is noticed by the login after a restart here; the last part of the loop
        // takes the return from the background instead.
        restart();
        startDay();
        if (c.reset) {
            EXPECT_EQ(record->getDailyGiftAdsLeftCount(), 5);
            EXPECT_EQ(record->getSupplyTimes(), 0);
            EXPECT_EQ(record->getGoldSupplyTimes(), 0);
            EXPECT_EQ(record->getFreeGunTimes(), 0);
            EXPECT_EQ(record->getNowShootTimes(), 0);
        } else {
            EXPECT_EQ(record->getDailyGiftAdsLeftCount(), 3);
            EXPECT_EQ(record->getSupplyTimes(), 2);
            EXPECT_EQ(record->getGoldSupplyTimes(), 4);
            EXPECT_EQ(record->getFreeGunTimes(), 2);
            EXPECT_EQ(record->getNowShootTimes(), 3);
        }
        // The day after the latest one seen always resets.
        clock->set(use + std::max<int64_t>(c.at, 0) + kDay);
        record->applyReturnToGame();
        EXPECT_EQ(record->getDailyGiftAdsLeftCount(), 5);
        EXPECT_EQ(record->getSupplyTimes(), 0);
        EXPECT_EQ(record->getGoldSupplyTimes(), 0);
        EXPECT_EQ(record->getFreeGunTimes(), 0);
    }
}

// A day that turns while the game runs resets like one that turns between two starts:
// the allowance used after midnight counts on the new day, yesterday's counts do not.
TEST_F(LocalServerTest, MidnightDuringPlayResetsTheDailyCountersOnTheNextUse) {
    // The expected counts are those after the one use on the new day. For the gift video that is 5
    // - 1 = 4; counting on from yesterday's remaining 1 would give 0.
    struct Case {
        const char* what;
        std::function<void(PlayerDataModel&)> use;
        int gifts, supplies, gold, freeGuns;
    };
    const std::vector<Case> cases = {
        {"a gift video", [](PlayerDataModel& r) { r.updateDailyGiftAdsLeft(); }, 4, 0, 0, 0},
        {"a supply box", [](PlayerDataModel& r) { r.updateSupplyTimes(); }, 5, 1, 0, 0},
        {"a gold supply", [](PlayerDataModel& r) { r.UpdateGiftpackTimes(1); }, 5, 0, 1, 0},
        {"a free gun", [](PlayerDataModel& r) { r.UpdateFreeGunTimes(1); }, 5, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& k : store->keys()) store->remove(k);
        clock->set(kToday * kDay + 23 * 3600 + 50 * 60);
        boot();
        startDay();
        // Uses up much of each allowance first, so a count that was not reset stands out clearly
        // from the expected one.
        for (int i = 0; i < 4; ++i) record->updateDailyGiftAdsLeft();
        for (int i = 0; i < 30; ++i) record->updateSupplyTimes();
        record->UpdateGiftpackTimes(9);
        record->UpdateFreeGunTimes(4);
        record->updateShootTimes(2);
        ASSERT_EQ(record->getDailyGiftAdsLeftCount(), 1);

        clock->advance(20 * 60);  // 00:10 UTC, the game still running
        // No login or return comes in between: the use itself has to notice the new day, reset the
        // counts and then count itself.
        c.use(*record);
        // Run three times, because a reset that lives only in memory, or one that is repeated at
        // the next login, would pass the first check and fail a later one.
        const auto expectNewDay = [&](const char* when) {
            SCOPED_TRACE(when);
            EXPECT_EQ(record->getDailyGiftAdsLeftCount(), c.gifts);
            EXPECT_EQ(record->getSupplyTimes(), c.supplies);
            EXPECT_EQ(record->getGoldSupplyTimes(), c.gold);
            EXPECT_EQ(record->getFreeGunTimes(), c.freeGuns);
            EXPECT_EQ(record->getNowShootTimes(), 0);
        };
        expectNewDay("right after the use");
        record->onGoingToBackground();
        // The clock moves to 00:11, still the same new day, so the return must not reset the
        // counts again.
        clock->advance(60);
        record->applyReturnToGame();
        expectNewDay("back from the background");
        restart();
        startDay();
        expectNewDay("after a restart");
    }
}

// The zero is stored before boot so that the record loads it. A further use must neither go below
// zero nor send a synchronisation.
TEST_F(LocalServerTest, GiftAdsStopAtZeroWithoutSynchronising) {
    store->setInt("dailyGiftNum", 0);
    boot();
    EXPECT_EQ(record->getDailyGiftAdsLeftCount(), 0);
    record->updateDailyGiftAdsLeft();
    EXPECT_EQ(record->getDailyGiftAdsLeftCount(), 0);
    EXPECT_FALSE(store->has("lastfreeGunDay"));  // written by every synchronisation
}

// A login is not proof of a new day. The six supplies have to survive the second one, and the
// supply factor that depends on them stays at 0.5, a value a float holds exactly.
TEST_F(LocalServerTest, SecondLoginOnTheSameDayKeepsTheSynchronisedGoldSupplies) {
    boot();
    startDay();
    record->UpdateGiftpackTimes(6);
    startDay();  // the gift page's countdown ends and asks again
    EXPECT_EQ(record->getGoldSupplyTimes(), 6);
    EXPECT_EQ(record->getNowGoldSupplyNum(), 0.5f);
}

TEST_F(LocalServerTest, SupplyResetAnswer) {
    boot();
    record->updateSupplyTimes();
    Json answer = server->request(LOCAL_HELPER_TYPE::RESET_SUPPLYBOX);
    // Compares the whole object, so an extra field in the answer would fail too.
    EXPECT_EQ(answer, (Json{{"supplyTimes", 0}}));
    EXPECT_EQ(server->m_supplyTimes, 0);
    EXPECT_EQ(store->getInt("lastSupplyDay", -1), kToday);
    // These two requests answer with an empty object; their effect is in the store. OFFLINE leaves
    // the current time there, from which later offline income is counted.
    EXPECT_EQ(server->request(LOCAL_HELPER_TYPE::SYNC), Json::object());
    EXPECT_EQ(server->request(LOCAL_HELPER_TYPE::OFFLINE), Json::object());
    EXPECT_EQ(store->getInt("lastOfflineAt", -1), kNoon);
}

// Whatever the clock does, answers stay within their bounds.
TEST_F(LocalServerTest, ClockJumpsNeverGiveImpossibleValues) {
    // The jumps are relative and add up: 90 years ahead is followed by one second back and a day
    // forward before the long way home.
    const std::vector<int64_t> jumps = {-3, -kDay,     40 * 365 * kDay, -40 * 365 * kDay,
                                        5,  -2 * kDay, 3 * 3600,        90 * 365 * kDay,
                                        -1, 1 * kDay,  -90 * 365 * kDay};
    boot();
    record->setMoneySpeed(BigInteger(7));
    startDay();
    record->setEnergy(1);
    for (size_t i = 0; i < jumps.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "jump " << i << " by " << jumps[i]);
        record->onGoingToBackground();
        clock->advance(jumps[i]);
        restart();
        startDay();
        EXPECT_GE(record->Energy(), 0);
        EXPECT_LE(record->Energy(), 5);
        // Reads the field itself, which stays between 0 and one interval; the -1 for full energy
        // comes from the method.
        EXPECT_GE(record->m_energyRecoverLeft, 0);
        EXPECT_LE(record->m_energyRecoverLeft, 360);
        EXPECT_GE(record->getSignNumber(), 1);
        EXPECT_LE(record->getSignNumber(), 7);
        EXPECT_GE(record->LastOfflineReward(), BigInteger(0));
        // The two-hour cap holds after a jump of decades as well: 7 * 7200 = 50400 at most.
        EXPECT_LE(record->LastOfflineReward(), BigInteger(7 * 7200));
        EXPECT_GE(record->getDailyGiftAdsLeftCount(), 0);
        EXPECT_LE(record->getDailyGiftAdsLeftCount(), 5);
        record->creditOfflineIncome();
        // Full energy would leave nothing to recover in the next round, so some is spent. The
        // sign-in and the gift video below likewise give the next jump something to upset.
        if (record->Energy() == 5) record->setEnergy(2);
        record->setSignToday();
        record->updateDailyGiftAdsLeft();
    }
}

// A signed 32-bit count of seconds ends at 2147483647, in January 2038. Both functions must give
// the full 64-bit value, and the day is the whole number of UTC days in it.
TEST_F(LocalServerTest, SecondsAndDaysCountOnPast2038) {
    const int64_t later = kNoon + 40 * 365 * kDay;
    clock->set(later);
    EXPECT_EQ(LocalServerHelper::nowSeconds(), later);
    EXPECT_EQ(LocalServerHelper::today(), later / kDay);
}

// Awake() has two effects checked here: it makes the helper the shared instance and loads the
// saved values, such as the sign index stored before boot.
TEST_F(LocalServerTest, SceneHelperRegistersItselfAndLoadsOnWake) {
    store->setInt("lastSignIndx", 4);
    boot();
    LocalServerHelper helper(*store, *record);
    // The shared pointer is global, so its value is kept and put back at the end. Setting it to
    // null in between shows that Awake() is what registers the new helper.
    LocalServerHelper* before = LocalServerHelper::instance;
    LocalServerHelper::instance = nullptr;
    helper.Awake();
    EXPECT_EQ(LocalServerHelper::instance, &helper);
    EXPECT_EQ(helper.m_lastSignIdx, 4);
    // The helper is a local object, so the shared pointer has to be cleared before it goes out of
    // scope.
    helper.OnDestroy();
    EXPECT_EQ(LocalServerHelper::instance, nullptr);
    LocalServerHelper::instance = before;
}

}  // namespace
