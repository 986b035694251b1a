/*
 * Checks that stored player values the game cannot accept load as defaults, are logged, and stay
 * in the store until the field is next changed. Most tests feed tables of bad values to
 * checkBadValues, which looks up in fields() how to recognise a field's default and how to change
 * it through PlayerDataModel. The other tests have loops of their own for partly damaged boards,
 * very long numbers, good values and the state held by LocalServerHelper. Each case empties the
 * store, writes one value and then restarts, because the restart is what loads it. Cases of one
 * test share a fixture, so the emptying keeps them apart.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "frame/LogCapture.h"
#include "player/PlayerDataModel.h"
#include "player/PlayerTestSupport.h"

using engine::BigInteger;
using playertest::PlayerTest;
using Json = engine::Json::Ordered;

namespace {

using Stored = std::variant<int64_t, std::string>;

// Pairs the two things checkBadValues needs for a key. The change must leave the field away from
// its default, because isDefault is expected to be true after the bad load and false once the
// changed value has been reloaded.
struct Field {
    const char* key;
    // The field holds its default.
    std::function<bool(PlayerDataModel&)> isDefault;
    // Changes the field through the game, which rewrites the key.
    std::function<void(PlayerDataModel&)> change;
};

// The table is a function-local static, so it is built on the first call and references handed out
// by field() stay valid for the whole run. The moneySpeed row changes the board through
// refreshGunList, so it counts on a new board rewriting the income as well.
const std::vector<Field>& fields() {
    static const std::vector<Field> all = {
        {"moneyStr", [](PlayerDataModel& r) { return r.GetMoney() == BigInteger(120000); },
         [](PlayerDataModel& r) { r.UpdateMoney(BigInteger(1)); }},
        {"gold", [](PlayerDataModel& r) { return r.GetGem() == 10; },
         [](PlayerDataModel& r) { r.UpdateGem(1, ""); }},
        {"isNew", [](PlayerDataModel& r) { return r._isNew == 1; },
         [](PlayerDataModel& r) { r.setIsNew(0); }},
        {"moneyBuyTimes",
         [](PlayerDataModel& r) { return r.getMoneyBuyTimes(1) == 0 && r.getMoneyBuyTimes(70) == 0; },
         [](PlayerDataModel& r) { r.AddBuyTimesPreference(1); }},
        {"gemBuyTimes",
         [](PlayerDataModel& r) { return r.getGemBuyTimes(1) == 0 && r.getGemBuyTimes(2) == 0; },
         [](PlayerDataModel& r) { r.AddGemBuyTimesPreference(2); }},
        {"moneySpeed", [](PlayerDataModel& r) { return r._moneySpeed == BigInteger(1); },
         [](PlayerDataModel& r) { r.refreshGunList({1}); }},
        {"maxUnlock", [](PlayerDataModel& r) { return r.getMaxUnlock() == 1; },
         [](PlayerDataModel& r) { r.UnlockNewFood(2); }},
        {"gunList",
         [](PlayerDataModel& r) {
             // The comparison covers the length too: the default is exactly twelve seats with a 1
             // on the first, so the one-seat board {2} set by the change counts as different.
             return r.getGunList() == std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
         },
         [](PlayerDataModel& r) { r.refreshGunList({2}); }},
        {"doubleSeat", [](PlayerDataModel& r) { return r.DoubleSeat() == 1; },
         [](PlayerDataModel& r) { r.setDoubleSeat(0); }},
        {"badgeScore", [](PlayerDataModel& r) { return r.getMaxBadge() == 0; },
         [](PlayerDataModel& r) { r.checkUpdateBadge(1); }},
        {"supplyTimes", [](PlayerDataModel& r) { return r.getSupplyTimes() == 0; },
         [](PlayerDataModel& r) { r.updateSupplyTimes(); }},
        {"gemLevel", [](PlayerDataModel& r) { return r.m_gemLevel == 1; },
         [](PlayerDataModel& r) { r.UpdateGemLevel(); }},
        {"dailyGiftNum", [](PlayerDataModel& r) { return r.getDailyGiftAdsLeftCount() == 5; },
         [](PlayerDataModel& r) { r.updateDailyGiftAdsLeft(); }},
        {"guideComboGun", [](PlayerDataModel& r) { return !r.IsGuideComboGun(); },
         [](PlayerDataModel& r) { r.setGuideComboGun(); }},
        {"challengeLevel1", [](PlayerDataModel& r) { return r.ChallengeLevel() == 1; },
         [](PlayerDataModel& r) { r.setChallengeLevel(2); }},
        {"energy", [](PlayerDataModel& r) { return r.Energy() == 5; },
         [](PlayerDataModel& r) { r.setEnergy(4); }},
        {"soundOn", [](PlayerDataModel& r) { return r.IsVoiceOPen(); },
         [](PlayerDataModel& r) { r.setIsVoiceOPen(false); }},
        {"vibrateOn", [](PlayerDataModel& r) { return r.IsVibrationOpen(); },
         [](PlayerDataModel& r) { r.setIsVibrationOpen(false); }},
        {"FIRST_flash", [](PlayerDataModel& r) { return r.IsFirstFlashTarget(); },
         [](PlayerDataModel& r) { r.setFinishFirstFlash(); }},
        {"loginDay", [](PlayerDataModel& r) { return r.M_login_day() == 0; },
         [](PlayerDataModel& r) { r.setM_login_day(1); }},
        {"loginDate", [](PlayerDataModel& r) { return r.M_login_date() == "2000-01-01"; },
         [](PlayerDataModel& r) { r.setM_login_date("2026-12-23"); }},
    };
    return all;
}

// Searches the table by content, since the std::string on the right makes == compare characters
// and not pointers. A key without a row throws, so a mistyped key in a case fails the test instead
// of being skipped.
const Field& field(const std::string& key) {
    for (const auto& f : fields())
        if (f.key == key) return f;
    throw std::runtime_error("no field " + key);
}

// Gives the form in which store->getString is expected to return the value: the integer 71 becomes
// "71" and a string stays as it is. It serves both as trace label and as the expected store
// content.
std::string text(const Stored& v) {
    return std::holds_alternative<int64_t>(v) ? std::to_string(std::get<int64_t>(v))
                                              : std::get<std::string>(v);
}

// A damaged value loads the default, is logged with its key and value, stays in the store
// untouched (so a later version could still read it) until the field next changes, and
// nothing crashes.
struct BadCase {
    // Must have a row in fields(), or field() throws.
    const char* key;
    // The alternative held decides the kind written to the store, so an integer 5 and the string
    // "5" are different cases.
    Stored bad;
};

class PlayerCorruptStoreTest : public PlayerTest {
  protected:
    // Keeps the kind of the value, which the wrong-kind cases depend on: writing everything as
    // text would turn good integers into damage.
    void put(const std::string& key, const Stored& v) {
        if (std::holds_alternative<int64_t>(v))
            store->setInt(key, std::get<int64_t>(v));
        else
            store->setString(key, std::get<std::string>(v));
    }
    // Takes each case through four starts: a clean one, one that loads the bad value, one that
    // shows it is still there, and one that loads the value written by the change. For gold = -3
    // the default 10 loads, "-3" stays stored, UpdateGem(1) makes 11, and 11 must come back.
    void checkBadValues(const std::vector<BadCase>& cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.key) + " = " + text(c.bad));
            const Field& f = field(c.key);
            // Without this the bad value or the change of the previous case would still be loaded.
            for (const auto& k : store->keys()) store->remove(k);
            // Today's rules have run once, so the next start makes no daily reset.
            restart();
            record->applyLogin();
            put(c.key, c.bad);
            // Created after the clean start, so only lines from loading the bad value are there to
            // be found.
            LogCapture log;
            restart();
            EXPECT_TRUE(f.isDefault(*record));
            // The quotes are part of the search, so a key that merely occurs inside a longer word
            // does not count.
            EXPECT_TRUE(log.contains(std::string("\"") + c.key + "\"")) << "no log line names the key";
            EXPECT_TRUE(log.contains("\"" + store->getString(c.key) + "\"")) << "no log line shows the value";
            // Loading (and the start rules) leave the bad value alone.
            record->applyLogin();
            // Checked after applyLogin, because a rule that saved the field would replace the bad
            // value with the default and lose it.
            EXPECT_EQ(store->getString(c.key), text(c.bad));
            restart();
            EXPECT_EQ(store->getString(c.key), text(c.bad));
            f.change(*record);
            // Needs a change whose result differs from the bad text, so keep that in mind when
            // adding a case or a row.
            EXPECT_NE(store->getString(c.key), text(c.bad));
            restart();
            EXPECT_FALSE(f.isDefault(*record)) << "the changed value did not load back";
        }
    }
};

TEST_F(PlayerCorruptStoreTest, GarbageLoadTheDefaultAndStayStoredUntilChanged) {
    // Some of these are close to valid: "1.5e6" is a number but not plain digits, " 100" has a
    // leading space, and "2026-13-40" has the shape of a date but no such month or day.
    checkBadValues({
        {"moneyStr", std::string("abc")},
        {"moneyStr", std::string("")},
        {"moneyStr", std::string("1.5e6")},
        {"moneyStr", std::string(" 100")},
        {"gunList", std::string("not json")},
        {"gunList", std::string("[1,0,0")},
        {"moneyBuyTimes", std::string("[1,,2]")},
        {"gemBuyTimes", std::string("\x01\x02")},
        {"moneySpeed", std::string("fast")},
        {"loginDate", std::string("yesterday")},
        {"loginDate", std::string("2026-13-40")},
    });
}

TEST_F(PlayerCorruptStoreTest, ValuesOfTheWrongKindLoadTheDefaultAndStayStoredUntilChanged) {
    // Text is not converted to a number for integer keys. Energy "5" would read the same as the
    // default 5, so there the log checks are what show that it was refused. The list keys get
    // valid JSON that is not a flat list.
    checkBadValues({
        {"gold", std::string("ten")},
        {"energy", std::string("5")},
        {"maxUnlock", std::string("3")},
        {"gunList", std::string("{\"seat\":1}")},
        {"gunList", int64_t(1)},
        {"moneyBuyTimes", std::string("[[1]]")},
        {"moneyBuyTimes", std::string("{}")},
        {"loginDate", int64_t(20261223)},
        {"soundOn", std::string("yes")},
        {"challengeLevel1", std::string("level 3")},
    });
}

TEST_F(PlayerCorruptStoreTest, OutOfRangeNumbersLoadTheDefaultAndStayStoredUntilChanged) {
    // Several values sit just past a limit: 0 and 71 for maxUnlock, where 70 is accepted by a
    // later test, and 2 for the on/off key soundOn. Others exceed the integer type: 1 << 40 does
    // not fit 32 bits, and twenty nines do not fit 64.
    checkBadValues({
        {"gold", int64_t(-3)},
        {"gold", int64_t(1) << 40},
        {"moneyBuyTimes", std::string("[-1]")},
        {"moneyBuyTimes", std::string("[0,100000000]")},
        {"gemBuyTimes", std::string("[99999999999999999999]")},
        {"moneySpeed", std::string("-5")},
        {"maxUnlock", int64_t(0)},
        {"maxUnlock", int64_t(71)},
        {"doubleSeat", int64_t(71)},
        {"doubleSeat", int64_t(-1)},
        {"badgeScore", int64_t(-1)},
        {"supplyTimes", int64_t(-4)},
        {"gemLevel", int64_t(0)},
        {"dailyGiftNum", int64_t(6)},
        {"dailyGiftNum", int64_t(-1)},
        {"guideComboGun", int64_t(-1)},
        {"challengeLevel1", int64_t(0)},
        {"energy", int64_t(-2)},
        {"soundOn", int64_t(2)},
        {"vibrateOn", int64_t(-1)},
        {"isNew", int64_t(5)},
        {"FIRST_flash", int64_t(7)},
        {"loginDay", int64_t(-1)},
    });
}

// One bad seat in the stored board empties that seat; the guns on the others stay.
TEST_F(PlayerCorruptStoreTest, ABadSeatIsClearedAndTheGoodSeatsKept) {
    struct Case {
        const char* stored;
        // Has the length of the stored list, because a bad seat becomes 0 in place and the guns
        // after it do not move up: [1,"2",4] gives {1,0,4}.
        std::vector<int> loaded;
    };
    const std::vector<Case> cases = {
        {"[5,71,3,0,0,0,0,0,0,0,0,9]", {5, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 9}},
        {"[1,\"2\",4]", {1, 0, 4}},
        {"[1.5,6]", {0, 6}},
        {"[true,2]", {0, 2}},
        {"[-1,8]", {0, 8}},
        {"[99999999999999999999,7]", {0, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        for (const auto& k : store->keys()) store->remove(k);
        store->setString("gunList", c.stored);
        LogCapture log;
        restart();
        EXPECT_EQ(record->getGunList(), c.loaded);
        EXPECT_TRUE(log.contains("gunList")) << "no log line names the damage";
        // Loading repairs only the board in memory. Writing the repaired list back at once would
        // destroy the damaged original.
        EXPECT_EQ(store->getString("gunList"), c.stored) << "left as it is until the board changes";
    }
}

// Money and income far beyond what play reaches are damage: loading them would make every
// sum, every money text and the offline pay cost as much as the number is long.
TEST_F(PlayerCorruptStoreTest, HostileHugeMoneyAndIncomeLoadTheDefault) {
    const std::string huge(100000, '7');
    // The longest number accepted. The sign is not counted as a digit, so "-" and 200 nines load
    // although that is 201 characters, while 201 digits are refused.
    const std::string limit(200, '9');
    struct Case {
        const char* key;
        std::string stored;
        bool damaged;
    };
    const std::vector<Case> cases = {
        {"moneyStr", "-" + huge, true},  {"moneyStr", huge, true},    {"moneyStr", limit + "9", true},
        {"moneySpeed", huge, true},      {"moneySpeed", limit + "0", true},
        {"moneyStr", "-" + limit, false}, {"moneySpeed", limit, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " of " + std::to_string(c.stored.size()) + " characters");
        for (const auto& k : store->keys()) store->remove(k);
        store->setString(c.key, c.stored);
        LogCapture log;
        restart();
        // Works in both directions because no accepted value in the table equals the default of
        // its key.
        EXPECT_EQ(field(c.key).isDefault(*record), c.damaged);
        EXPECT_EQ(log.contains("has more than 200 digits"), c.damaged);
        if (c.damaged) {
            // The default 120000 has six characters. The moneySpeed cases also end up with it,
            // since the store holds no money then.
            EXPECT_LT(record->GetMoney().toString().size(), 10u);
            // Nor does the income reach the offline pay.
            clock->advance(3600);
            // Puts the last offline time back to noon, so at least the hour just added is paid
            // for. With a huge income the pay text would be about as long as the income itself.
            server->m_lastOfflineAt = playertest::kNoon;
            Json answer;
            server->handleOffline(answer);
            EXPECT_LT(answer["offlineGold"].get<std::string>().size(), 12u);
        }
    }
}

// Values the game itself writes, or that mean the same, load as they are.
TEST_F(PlayerCorruptStoreTest, GoodValuesAreNotTakenForDamage) {
    struct Case {
        const char* key;
        Stored good;
    };
    // Covers the accepted edges: a leading plus, an integer under a text key, 40 digits, an empty
    // board, a board of fifteen seats, spaces inside JSON, a buy list with a single entry, and the
    // limits 0 and 70.
    const std::vector<Case> cases = {
        {"moneyStr", std::string("-80000")},
        {"moneyStr", std::string("+5")},
        {"moneyStr", int64_t(999999)},  // typed in by hand in the sqlite3 shell
        {"moneyStr", std::string("1234567890123456789012345678901234567890")},
        {"gunList", std::string("[]")},
        {"gunList", std::string("[0,0,0,0,0,0,0,0,0,0,0,0,0,0,70]")},
        {"gunList", std::string(" [ 2 , 3 ] ")},
        {"moneyBuyTimes", std::string("[5]")},
        {"gold", int64_t(0)},
        {"energy", int64_t(0)},
        {"energy", int64_t(9)},
        {"doubleSeat", int64_t(0)},
        {"maxUnlock", int64_t(70)},
        {"gemLevel", int64_t(41)},
        {"soundOn", int64_t(0)},
        {"loginDate", std::string("2026-02-28")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + text(c.good));
        for (const auto& k : store->keys()) store->remove(k);
        put(c.key, c.good);
        LogCapture log;
        restart();
        // Being away from the default is the sign that the value was loaded, so a case must not
        // use the default itself: energy is tried with 0 and 9, not 5.
        EXPECT_FALSE(field(c.key).isDefault(*record));
        // The search text has to match the wording of the damage log lines, or this check proves
        // nothing.
        EXPECT_FALSE(log.contains("stored value")) << "taken for damage";
    }
}

TEST_F(PlayerCorruptStoreTest, OnDeviceRuleStateLoadsDefaultsForBadValues) {
    // These keys are loaded by LocalServerHelper and have no row in fields(), so each case brings
    // its own check.
    struct Case {
        const char* key;
        Stored bad;
        std::function<bool(LocalServerHelper&)> loaded;
    };
    // Not every bad value falls back to 0: a lastSignIndx of 9 is cut to 7, while -1 and the
    // string "3" give 0. 1 << 33 is too large for a 32-bit integer.
    const std::vector<Case> cases = {
        {"lastSignIndx", int64_t(9), [](LocalServerHelper& s) { return s.m_lastSignIdx == 7; }},
        {"lastSignIndx", int64_t(-1), [](LocalServerHelper& s) { return s.m_lastSignIdx == 0; }},
        {"lastSignIndx", std::string("3"), [](LocalServerHelper& s) { return s.m_lastSignIdx == 0; }},
        {"lastRecoverEnergy", std::string("soon"),
         [](LocalServerHelper& s) { return s.mLastRecoverEnergy == 0; }},
        {"lastOfflineAt", int64_t(-5), [](LocalServerHelper& s) { return s.m_lastOfflineAt == 0; }},
        {"goldSupplyTimes", std::string("many"),
         [](LocalServerHelper& s) { return s.m_GoldSupplyTimes == 0; }},
        {"lastDailyDay", int64_t(-20000), [](LocalServerHelper& s) { return s.m_lastDailyGiftDay == 0; }},
        {"freeGunTimes", int64_t(1) << 33, [](LocalServerHelper& s) { return s.m_freeGunTimes == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        for (const auto& k : store->keys()) store->remove(k);
        put(c.key, c.bad);
        restart();
        EXPECT_TRUE(c.loaded(*server));
        // The rules still answer sensibly.
        auto answer = server->request(LOCAL_HELPER_TYPE::LOGIN);
        // The sign-in day must stay within 1 to 7 even when the index was loaded as 7, where
        // simply adding one would give 8.
        EXPECT_GE(answer["signinDay"].get<int>(), 1);
        EXPECT_LE(answer["signinDay"].get<int>(), 7);
        EXPECT_GE(answer["challengeEnergy"].get<int>(), 0);
    }
}

}  // namespace
