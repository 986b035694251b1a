/*
 * Checks what PlayerDataModel loads on a first start, what it writes to the store on each change,
 * which messages and analytics it sends, and how it takes in server answers. The usual path is to
 * prepare the store, start, change the record, read the raw store text, then restart and read the
 * value through the record again. Analytics calls go through ZorvStatistics to a recorder that
 * keeps them as text lines. The test clock decides the login dates and the offline time.
 */
#include "player/PlayerDataModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AnalyticsProvider.h"
#include "player/PlayerTestSupport.h"
#include "services/ZorvStatistics.h"

using engine::BigInteger;
using playertest::MessageLog;
using playertest::PlayerTest;

namespace {

// Turns each analytics call into one text line that starts with its kind: event, set, once or add.
// Values are dumped as JSON, so text appears in quotes and numbers do not: set money="2.0m" but
// set diamond=10.
struct AnalyticsRecorder : engine::AnalyticsProvider {
    std::vector<std::string> lines;
    void logEvent(const std::string& name, const Properties& p) override {
        lines.push_back("event " + name + " " + p.dump());
    }
    void setUserProperty(const std::string& name, const Properties& v) override {
        lines.push_back("set " + name + "=" + v.dump());
    }
    void setUserPropertyOnce(const std::string& name, const Properties& v) override {
        lines.push_back("once " + name + "=" + v.dump());
    }
    // std::to_string writes a double with six decimals, so an amount of 1 is recorded as 1.000000.
    void addUserProperty(const std::string& name, double amount) override {
        lines.push_back("add " + name + "=" + std::to_string(amount));
    }
    // rfind with position 0 can match only at the start of the line, and the resulting bool adds 0
    // or 1. A prefix also counts longer names that begin with it.
    int count(const std::string& prefix) const {
        int n = 0;
        for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
        return n;
    }
    // Compares the whole line, so the properties and their order must match as well.
    bool has(const std::string& line) const {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }
};

class PlayerRecordTest : public PlayerTest {
  protected:
    // The provider is set before a test calls boot(), so calls made during the start are recorded
    // too.
    void SetUp() override {
        PlayerTest::SetUp();
        ZorvStatistics::setProvider(analytics);
    }
    void TearDown() override {
        // The provider is set through a static function and outlives the fixture, so it is taken
        // out again to keep later tests from reporting into this recorder.
        ZorvStatistics::setProvider(nullptr);
        PlayerTest::TearDown();
    }
    // gtest builds a new fixture for each test, so every test begins with no lines.
    std::shared_ptr<AnalyticsRecorder> analytics = std::make_shared<AnalyticsRecorder>();
};

TEST_F(PlayerRecordTest, FreshInstallLoadsTheDefaultsAndWritesNothing) {
    boot();
    // A const reference limits the checks below to reads, so they cannot cause a write themselves.
    const PlayerDataModel& r = *record;
    EXPECT_EQ(r.GetMoney(), BigInteger(120000));
    EXPECT_EQ(r.GetGem(), 10);
    EXPECT_EQ(r.getGunList(), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(r.getMaxUnlock(), 1);
    EXPECT_EQ(r.Energy(), 5);
    EXPECT_EQ(r.ChallengeLevel(), 1);
    EXPECT_EQ(r.m_gemLevel, 1);
    EXPECT_EQ(r.getDailyGiftAdsLeftCount(), 5);
    EXPECT_TRUE(r.IsVoiceOPen());
    EXPECT_TRUE(r.IsVibrationOpen());
    EXPECT_FALSE(r.IsOptimizeTouch());
    EXPECT_TRUE(r.IsEnableShake());
    EXPECT_EQ(r.DoubleSeat(), 1);
    EXPECT_EQ(r._isNew, 1);
    EXPECT_EQ(r.getMaxBadge(), 0);
    EXPECT_EQ(r.getSupplyTimes(), 0);
    EXPECT_EQ(r.M_login_day(), 0);
    EXPECT_EQ(r.M_login_date(), "2000-01-01");
    EXPECT_EQ(r._moneySpeed, BigInteger(1));
    EXPECT_FALSE(r.IsGuideComboGun());
    EXPECT_FALSE(r.isGuidePointGun());
    EXPECT_FALSE(r.IsGuideSpeedUp());
    EXPECT_FALSE(r.IsGuideSupplybox());
    EXPECT_TRUE(r.IsFirstFlashTarget());
    EXPECT_TRUE(r.IsFirstXTarget());
    EXPECT_TRUE(r.IsFirstSmokeTarget());
    EXPECT_TRUE(r.IsFirstIronTarget());
    EXPECT_EQ(r.m_energyRecoverLeft, -1);
    EXPECT_EQ(r.LastOfflineReward(), BigInteger(0));
    // Buy counts are asked for by level, from 1 to 70, both ends included.
    for (int level = 1; level <= 70; ++level) {
        EXPECT_EQ(r.getMoneyBuyTimes(level), 0);
        EXPECT_EQ(r.getGemBuyTimes(level), 0);
    }
    // Stands after all the reads, so neither the start nor a getter may save a default. A store
    // without keys stays that way until something really changes.
    EXPECT_TRUE(store->keys().empty());
}

// Each change is in the store under its key, in its text form, as soon as it is made,
// and survives a restart.
TEST_F(PlayerRecordTest, EveryStoredChangeIsWrittenAtOnceInItsTextForm) {
    // The text is compared with the raw store content and reloaded is asked after a restart, so
    // writing and reading are checked separately and cannot hide each other's errors.
    struct Case {
        const char* what;
        std::function<void(PlayerDataModel&)> change;
        const char* key;
        const char* text;
        std::function<bool(PlayerDataModel&)> reloaded;
    };
    // Money and gem changes are added to the default: 120000 - 200000 gives -80000, and 10 + 25
    // gives 35. The long sum ends in 234567890 + 120000 = 234687890, which shows that no digits
    // are lost beyond 64 bits.
    const std::vector<Case> cases = {
        {"money", [](PlayerDataModel& r) { r.UpdateMoney(BigInteger(-200000)); }, "moneyStr", "-80000",
         [](PlayerDataModel& r) { return r.GetMoney() == BigInteger(-80000); }},
        {"big money", [](PlayerDataModel& r) { r.UpdateMoney(BigInteger("123456789012345678901234567890")); },
         "moneyStr", "123456789012345678901234687890",
         [](PlayerDataModel& r) { return r.GetMoney() == BigInteger("123456789012345678901234687890"); }},
        {"gems", [](PlayerDataModel& r) { r.UpdateGem(25, "test"); }, "gold", "35",
         [](PlayerDataModel& r) { return r.GetGem() == 35; }},
        {"gun list",
         [](PlayerDataModel& r) {
             // The board is stored as compact JSON without spaces and is not filled up to the
             // default twelve seats.
             r.refreshGunList({3, 0, 2, 70});
         },
         "gunList", "[3,0,2,70]",
         [](PlayerDataModel& r) {
             return r.getGunList() == std::vector<int>{3, 0, 2, 70};
         }},
        {"challenge level", [](PlayerDataModel& r) { r.setChallengeLevel(7); }, "challengeLevel1", "7",
         [](PlayerDataModel& r) { return r.ChallengeLevel() == 7; }},
        {"double seat", [](PlayerDataModel& r) { r.setDoubleSeat(0); }, "doubleSeat", "0",
         [](PlayerDataModel& r) { return r.DoubleSeat() == 0; }},
        {"sound", [](PlayerDataModel& r) { r.setIsVoiceOPen(false); }, "soundOn", "0",
         [](PlayerDataModel& r) { return !r.IsVoiceOPen(); }},
        {"vibration", [](PlayerDataModel& r) { r.setIsVibrationOpen(false); }, "vibrateOn", "0",
         [](PlayerDataModel& r) { return !r.IsVibrationOpen(); }},
        {"new mark", [](PlayerDataModel& r) { r.setIsNew(0); }, "isNew", "0",
         [](PlayerDataModel& r) { return r._isNew == 0; }},
        {"login day", [](PlayerDataModel& r) { r.setM_login_day(4); }, "loginDay", "4",
         [](PlayerDataModel& r) { return r.M_login_day() == 4; }},
        {"login date", [](PlayerDataModel& r) { r.setM_login_date("2026-12-01"); }, "loginDate", "2026-12-01",
         [](PlayerDataModel& r) { return r.M_login_date() == "2026-12-01"; }},
        {"unlock", [](PlayerDataModel& r) { r.UnlockNewFood(9); }, "maxUnlock", "9",
         [](PlayerDataModel& r) { return r.getMaxUnlock() == 9; }},
        {"badge", [](PlayerDataModel& r) { r.checkUpdateBadge(5100); }, "badgeScore", "5100",
         [](PlayerDataModel& r) { return r.getMaxBadge() == 5100; }},
        {"gem level", [](PlayerDataModel& r) { r.UpdateGemLevel(); }, "gemLevel", "2",
         [](PlayerDataModel& r) { return r.m_gemLevel == 2; }},
        {"energy", [](PlayerDataModel& r) { r.setEnergy(2); }, "energy", "2",
         [](PlayerDataModel& r) { return r.Energy() == 2; }},
        {"supply", [](PlayerDataModel& r) { r.updateSupplyTimes(); }, "supplyTimes", "1",
         [](PlayerDataModel& r) { return r.getSupplyTimes() == 1; }},
        {"gift ads", [](PlayerDataModel& r) { r.updateDailyGiftAdsLeft(); }, "dailyGiftNum", "4",
         [](PlayerDataModel& r) { return r.getDailyGiftAdsLeftCount() == 4; }},
        {"income", [](PlayerDataModel& r) { r.setMoneySpeed(BigInteger("98765432109876543210")); },
         "moneySpeed", "98765432109876543210",
         [](PlayerDataModel& r) { return r._moneySpeed == BigInteger("98765432109876543210"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the key of this case is removed, and the restart then loads its default. Otherwise
        // "big money" would start from the -80000 left by the case before it.
        store->remove(c.key);
        restart();
        c.change(*record);
        // Read before the restart, so a value saved only while shutting down would not pass.
        EXPECT_EQ(stored(c.key), c.text);
        restart();
        EXPECT_TRUE(c.reloaded(*record));
    }
}

// The flags run in two directions. Guide flags store 1 and their test becomes true, while FIRST_
// flags store 0 and their test becomes false. In both groups the test afterwards equals written ==
// 1.
TEST_F(PlayerRecordTest, TutorialFlagsStoreTheirValueAndFlipTheirTest) {
    struct Case {
        void (PlayerDataModel::*set)();
        bool (PlayerDataModel::*test)() const;
        const char* key;
        int64_t written;
    };
    const std::vector<Case> cases = {
        {&PlayerDataModel::setGuideComboGun, &PlayerDataModel::IsGuideComboGun, "guideComboGun", 1},
        {&PlayerDataModel::setGuidePointGun, &PlayerDataModel::isGuidePointGun, "guidePointGun", 1},
        {&PlayerDataModel::setGuideSpeedUp, &PlayerDataModel::IsGuideSpeedUp, "GUIDE_speedup", 1},
        {&PlayerDataModel::setGuideSupplybox, &PlayerDataModel::IsGuideSupplybox, "GUIDE_supplybox", 1},
        {&PlayerDataModel::setFinishFirstFlash, &PlayerDataModel::IsFirstFlashTarget, "FIRST_flash", 0},
        {&PlayerDataModel::setFinishFirstXTarget, &PlayerDataModel::IsFirstXTarget, "FIRST_xTarget", 0},
        {&PlayerDataModel::setFinishFirstSmoke, &PlayerDataModel::IsFirstSmokeTarget, "FIRST_smokeTarget", 0},
        {&PlayerDataModel::setFinishFirstIron, &PlayerDataModel::IsFirstIronTarget, "FIRST_ironTarget", 0},
    };
    boot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const bool before = ((*record).*c.test)();
        ((*record).*c.set)();
        // The fallback -1 is neither 0 nor 1, so a key that was not written fails here.
        EXPECT_EQ(store->getInt(c.key, -1), c.written);
        EXPECT_NE(((*record).*c.test)(), before);
        EXPECT_EQ(((*record).*c.test)(), c.written == 1);
    }
    // A second pass over all flags after one restart shows that they were loaded from the store
    // and did not overwrite one another.
    restart();
    for (const auto& c : cases) EXPECT_EQ(((*record).*c.test)(), c.written == 1) << c.key;
}

TEST_F(PlayerRecordTest, SettingsSendTheirMessagesAndOnlySoundAndVibrationAreStored) {
    boot();
    // Created after boot(), so the messages found come from the setters below and not from the
    // start.
    MessageLog log({"voice", "vibration", "optimiTouch", "isShake", "UI_shootLevelChanged"});
    record->setIsVoiceOPen(false);
    record->setIsVibrationOpen(false);
    record->setIsOptimizeTouch(true);
    record->setIsEnableShake(false);
    record->setChallengeLevel(3);
    for (const char* name : {"voice", "vibration", "optimiTouch", "isShake"}) {
        const auto* e = log.last(name);
        // last() gives null when no such message came, and the assert stops the test before the
        // pointer is used.
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(e->key, name);
        // The pointer form of any_cast returns null for another type instead of throwing, so a
        // payload that is not a bool fails here with the message name and the casts by value below
        // cannot throw.
        ASSERT_NE(std::any_cast<bool>(&e->value), nullptr) << name;
    }
    EXPECT_FALSE(std::any_cast<bool>(log.last("voice")->value));
    EXPECT_TRUE(std::any_cast<bool>(log.last("optimiTouch")->value));
    // The level message carries no value, so a receiver has to ask the record for the new level.
    EXPECT_FALSE(log.last("UI_shootLevelChanged")->hasPayload);
    restart();
    EXPECT_FALSE(record->IsVoiceOPen());
    EXPECT_FALSE(record->IsVibrationOpen());
    EXPECT_FALSE(record->IsOptimizeTouch());  // back to off at each start
    EXPECT_TRUE(record->IsEnableShake());     // back to on
}

TEST_F(PlayerRecordTest, IsNewEndsWithProgressAndStoresThat) {
    struct Case {
        int maxUnlock;
        int challengeLevel;
        bool isNew;
    };
    // Either kind of progress is enough by itself: 2/3 is still new, while 3/1 ends it through the
    // unlock and 1/4 through the challenge level.
    for (const Case c :
         {Case{1, 1, true}, Case{2, 3, true}, Case{3, 1, false}, Case{1, 4, false}, Case{2, 9, false}}) {
        SCOPED_TRACE(testing::Message() << c.maxUnlock << "/" << c.challengeLevel);
        // Set again for each case, because an earlier one may have stored 0.
        store->setInt("isNew", 1);
        store->setInt("maxUnlock", c.maxUnlock);
        store->setInt("challengeLevel1", c.challengeLevel);
        restart();
        EXPECT_EQ(record->IsNew(), c.isNew);
        EXPECT_EQ(store->getInt("isNew", -1), c.isNew ? 1 : 0);
    }
}

TEST_F(PlayerRecordTest, ShortBuyCountListsReadAsZeroAndAreWrittenBackInFull) {
    // The entry at index 0 belongs to level 1, so "[0,2]" means two purchases at level 2. Levels
    // past the end of a list read as 0.
    store->setString("moneyBuyTimes", "[3]");
    store->setString("gemBuyTimes", "[0,2]");
    boot();
    EXPECT_EQ(record->getMoneyBuyTimes(1), 3);
    EXPECT_EQ(record->getGemBuyTimes(2), 2);
    for (int level = 2; level <= 70; ++level) EXPECT_EQ(record->getMoneyBuyTimes(level), 0);
    record->AddBuyTimesPreference(4);
    record->AddGemBuyTimesPreference(70);
    // Builds the expected lists of 70 entries. For money, four entries including the 1 for level 4
    // are followed by 66 zeros. For gems, two entries and 67 zeros are followed by the 1 for level
    // 70, which is added in the last check.
    std::string money = "[3,0,0,1";
    std::string gems = "[0,2";
    for (int i = 4; i < 70; ++i) money += ",0";
    for (int i = 2; i < 69; ++i) gems += ",0";
    EXPECT_EQ(stored("moneyBuyTimes"), money + "]");
    EXPECT_EQ(stored("gemBuyTimes"), gems + ",1]");
}

TEST_F(PlayerRecordTest, StartingTwiceOnOneDayCountsOneLoginDay) {
    boot();
    // Compares today's date with the stored one: on the first start 2000-01-01 differs from
    // 2026-12-23, so the day count goes from 0 to 1 and the date is saved.
    record->setStatPlayerInfo();
    EXPECT_EQ(record->M_login_day(), 1);
    EXPECT_EQ(record->M_login_date(), "2026-12-23");
    // Written along with the one register event, which must not be sent again on the next start.
    EXPECT_EQ(store->getInt("noRegister", -1), 0);
    EXPECT_EQ(analytics->count("event register"), 1);
    EXPECT_EQ(analytics->count("once registeVer=24"), 1);
    EXPECT_TRUE(analytics->has("once channel=\"en-android\""));
    EXPECT_TRUE(analytics->has("event firstlogin {\"loginday\":1,\"gunlvl\":1}"));
    // Noon plus three hours is still the same date, so user_login and lastTime are sent again but
    // firstlogin is not.
    clock->advance(3 * 3600);
    restart();
    record->setStatPlayerInfo();
    EXPECT_EQ(record->M_login_day(), 1);
    EXPECT_EQ(analytics->count("event firstlogin"), 1);
    EXPECT_EQ(analytics->count("event register"), 1);
    EXPECT_EQ(analytics->count("event user_login"), 2);
    EXPECT_EQ(analytics->count("set lastTime="), 2);
    // Exactly one day later the date differs again, and the count goes to 2.
    clock->advance(playertest::kDay);
    restart();
    record->setStatPlayerInfo();
    EXPECT_EQ(record->M_login_day(), 2);
    EXPECT_EQ(stored("loginDate"), "2026-12-24");
}

TEST_F(PlayerRecordTest, LoginDateFollowsTheLocalCalendar) {
    // 23:30 UTC is already the next day at UTC+2.
    clock->set(playertest::kToday * playertest::kDay + 23 * 3600 + 1800);
    // Two hours on top of 23:30 give 01:30 on the 24th, so a date taken from UTC would wrongly be
    // the 23rd. The offset is set before boot(), so it applies to everything the start does.
    clock->setUtcOffset(2 * 3600);
    boot();
    record->setStatPlayerInfo();
    EXPECT_EQ(record->M_login_date(), "2026-12-24");
}

TEST_F(PlayerRecordTest, BackgroundReportCarriesTheProfile) {
    boot();
    // Added to the default 120000 this makes 2000000, which the report shows in short form as
    // "2.0m".
    record->UpdateMoney(BigInteger(1880000));
    record->UnlockNewFood(2);
    record->checkUpdateBadge(1500);
    // Drops what the start and the changes above have sent, so the lines found below come from the
    // background report.
    analytics->lines.clear();
    record->onGoingToBackground();
    EXPECT_TRUE(analytics->has("set diamond=10"));
    EXPECT_TRUE(analytics->has("set money=\"2.0m\""));
    EXPECT_TRUE(analytics->has("set gunlevel=2"));
    EXPECT_TRUE(analytics->has("set mission=1"));
    EXPECT_TRUE(analytics->has("set zorvuVer=24"));
    EXPECT_TRUE(analytics->has("set shooting=2000"));
    EXPECT_TRUE(analytics->has("set point=1500"));
    EXPECT_TRUE(analytics->has("set moneycost=\"0\""));
    // Going to the background also saves the current time, which is still noon because this test
    // does not move the clock.
    EXPECT_EQ(store->getInt("lastOfflineAt", 0), playertest::kNoon);
}

TEST_F(PlayerRecordTest, ParsersTakeOnlyTheKeysPresent) {
    boot();
    // Values other than the defaults, so a parser that reset a field whose key is absent would be
    // noticed.
    record->m_giftPackTimes = 7;
    record->m_freeGunTimes = 2;
    record->sign_number = 4;
    // The offline pay arrives as text, as it may be larger than an integer can hold, and needPopup
    // arrives as 1 and is read as true.
    PlayerDataModel::Json answer = {
        {"shootTimes", 0}, {"todaySignin", 0}, {"offlineGold", "5000"}, {"needPopup", 1}};
    record->parseFromServer(&answer, false);
    EXPECT_EQ(record->m_giftPackTimes, 7);
    EXPECT_EQ(record->m_freeGunTimes, 2);
    EXPECT_EQ(record->getSignNumber(), 4);
    EXPECT_FALSE(record->isTodaySign());
    EXPECT_EQ(record->LastOfflineReward(), BigInteger(5000));
    EXPECT_TRUE(record->OfflineNeedPop());
    EXPECT_EQ(record->Energy(), 5);
    // The answer had no gift count, so nothing may be saved for it.
    EXPECT_FALSE(store->has("dailyGiftNum"));
    // A null answer has to be accepted and leave the record as it is.
    record->parseFromServer(nullptr, true);
    PlayerDataModel::Json gifts = {{"giftAdsLeftCount", 3}, {"supplyTimes", 0}};
    record->parseFromServer(&gifts, true);
    // The count arrives as giftAdsLeftCount but is stored under dailyGiftNum. The supplyTimes
    // value 0 equals the default and must still be written, which the fallback -1 makes visible.
    EXPECT_EQ(store->getInt("dailyGiftNum", -1), 3);
    EXPECT_EQ(store->getInt("supplyTimes", -1), 0);
}

}  // namespace
