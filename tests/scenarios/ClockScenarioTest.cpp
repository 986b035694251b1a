// The device clock played against the whole game: trips to the future and back between
// starts pay no more than honest starts, and a game killed during play pays at the next
// start only for the time it was away.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/Clock.h"
#include "engine/platform/KeyValueStore.h"
#include "frame/pages/UIManager.h"
#include "player/PlayerDataModel.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::BigInteger;

constexpr int64_t kStart = 1798027200;  // 2026-12-23 12:00 UTC
constexpr int64_t kYear = 365 * 86400;

class ClockScenario : public ::testing::Test {
  protected:
    void SetUp() override { engine::Clock::setCurrent(clock); }
    void TearDown() override { engine::Clock::setCurrent(nullptr); }

    // One start on the save folder: what it paid on arrival (the money it found beyond
    // what the last session left).
    BigInteger session(const std::string& dir, const BigInteger& left, BigInteger* leaving) {
        testsupport::GameHarness::Options o;
        o.dataDir = dir;
        testsupport::GameHarness h(o);
        EXPECT_TRUE(h.started()) << h.error();
        const BigInteger paid = PlayerDataModel::_Instance().GetMoney() - left;
        if (UIManager::_Instance().isOpen("OfflineRewardPage")) UIManager::_Instance().CloseUI("OfflineRewardPage");
        *leaving = PlayerDataModel::_Instance().GetMoney();
        return paid;
    }

    std::shared_ptr<engine::FakeClock> clock = std::make_shared<engine::FakeClock>(kStart);
};

TEST_F(ClockScenario, TripsToTheFutureAndBackPayNoMoreThanHonestStarts) {
    testsupport::TempDir dir("clock-trips");
    BigInteger money;
    BigInteger perSecond;
    {
        testsupport::GameHarness::Options o;
        o.dataDir = dir.str();
        testsupport::GameHarness h(o);
        ASSERT_TRUE(h.started()) << h.error();
        ASSERT_TRUE(h.tap("Buy_Button")) << h.error();
        ASSERT_TRUE(h.tap("Buy_Button")) << h.error();
        money = PlayerDataModel::_Instance().GetMoney();
        perSecond = PlayerDataModel::_Instance().MoneySpeed();
    }
    ASSERT_GT(perSecond, BigInteger(0));
    BigInteger farmed(0);
    for (int trip = 0; trip < 4; ++trip) {
        SCOPED_TRACE(trip);
        clock->set(kStart + 10 * kYear);
        const BigInteger ahead = session(dir.str(), money, &money);
        EXPECT_EQ(ahead, trip == 0 ? perSecond * int64_t(7200) : BigInteger(0));
        clock->set(kStart + 60 * (trip + 1));
        const BigInteger back = session(dir.str(), money, &money);
        EXPECT_EQ(back, BigInteger(0));
        farmed += ahead + back;
    }
    // However often the clock goes there and back, the jump is paid once, up to the cap.
    EXPECT_LE(farmed, perSecond * int64_t(7200));
}

TEST_F(ClockScenario, AGameKilledDuringPlayPaysOnlyTheTimeAwayAtTheNextStart) {
    testsupport::TempDir dir("clock-kill");
    testsupport::TempDir killed("clock-killed");
    BigInteger perSecond;
    {
        testsupport::GameHarness::Options o;
        o.dataDir = dir.str();
        testsupport::GameHarness h(o);
        ASSERT_TRUE(h.started()) << h.error();
        ASSERT_TRUE(h.tap("Buy_Button")) << h.error();
        perSecond = PlayerDataModel::_Instance().MoneySpeed();
        // Twenty seconds of play.
        for (int s = 0; s < 20; ++s) {
            clock->advance(1);
            ASSERT_TRUE(h.wait(1.0f)) << h.error();
        }
        // Killed here: the disk holds what the game wrote so far, and nothing more.
        for (const char* f : {"prefs.db", "prefs.db-wal"})
            if (fs::exists(dir.file(f))) fs::copy_file(dir.file(f), killed.file(f));
    }
    BigInteger atKill;
    {
        engine::KeyValueStore s(killed.str());
        atKill = *BigInteger::parse(s.getString("moneyStr"));
    }
    clock->advance(60);
    BigInteger leaving;
    const BigInteger paid = session(killed.str(), atKill, &leaving);
    // Sixty seconds away (a few more at most: the moment is noted every five seconds of play).
    EXPECT_GE(paid, perSecond * int64_t(60));
    EXPECT_LE(paid, perSecond * int64_t(65)) << "the killed session was paid again";
}

TEST_F(ClockScenario, AnActionSavedBetweenTheTimedNotesCarriesTheMomentItWasSeen) {
    testsupport::TempDir dir("clock-action");
    testsupport::TempDir killed("clock-action-killed");
    testsupport::GameHarness::Options o;
    o.dataDir = dir.str();
    testsupport::GameHarness h(o);
    ASSERT_TRUE(h.started()) << h.error();
    // Twelve seconds of play: the timed note was last taken at ten.
    for (int s = 0; s < 12; ++s) {
        clock->advance(1);
        ASSERT_TRUE(h.wait(1.0f)) << h.error();
    }
    ASSERT_TRUE(h.tap("Buy_Button")) << h.error();
    // Killed right after the purchase: the disk holds what the game wrote so far.
    for (const char* f : {"prefs.db", "prefs.db-wal"})
        if (fs::exists(dir.file(f))) fs::copy_file(dir.file(f), killed.file(f));
    engine::KeyValueStore onDisk(killed.str());
    EXPECT_EQ(onDisk.getInt("lastOfflineAt"), clock->now());
}

}  // namespace
