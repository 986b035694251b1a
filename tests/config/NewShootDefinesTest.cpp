/*
 * Checks how NewShootDefines turns level and boss documents into registries, answers queries from
 * them, and takes overrides from a remote document. Its state is static, so a test first loads the
 * small or the shipped documents where it needs them and then queries or changes that shared
 * state. The fixture's ctx supplies the player's levels, the list of expected targets and the
 * stored strings. Expected ids and numbers come from the small documents unless a test loads the
 * shipped ones. Tests of random choices draw many times and compare the set of results seen.
 */
#include "config/NewShootDefines.h"

#include <gtest/gtest.h>

#include <set>

#include "ConfigTestSupport.h"
#include "engine/platform/KeyValueStore.h"
#include "support/TempDir.h"

using namespace configtest;

namespace {

class NewShootDefinesTest : public ConfigTest {};

TEST_F(NewShootDefinesTest, RegistriesKeepFileOrderAndDeriveCarrierObstacles) {
    loadSmall();
    std::vector<int> order;
    for (const auto& t : NewShootDefines::targetConfig.items()) order.push_back(t->idx);
    EXPECT_EQ(order, (std::vector<int>{3, 9, 12}));
    EXPECT_EQ(NewShootDefines::unlocklevelConfigList, (std::vector<int>{0, 4, 9}));
    // An obstacle names its carriers in its position list, and initialisation turns that round
    // into a list of obstacles per carrier. The order is kept, not sorted: 8, 2, 9, 12.
    EXPECT_EQ(NewShootDefines::carrierConfig.find(1)->blocks, (std::vector<int>{8, 2, 9, 12}));
    EXPECT_EQ(NewShootDefines::carrierConfig.find(6)->blocks, (std::vector<int>{8}));
    EXPECT_EQ(NewShootDefines::prefabBossConfig.find(2)->groupAction, (std::vector<std::vector<int>>{{1}, {2, 3}}));
    EXPECT_EQ(NewShootDefines::gunPriceConfig.at(1), "100");
    EXPECT_FLOAT_EQ(NewShootDefines::gunBullentPowerConfig.at(1), 2.5f);
    EXPECT_EQ(NewShootDefines::gun10ExpectConfig.at(1), 20);
    EXPECT_EQ(NewShootDefines::levelDict.size(), 100u);  // levels 1-100 generated at start
}

TEST_F(NewShootDefinesTest, RepeatedIdxReplacesInPlace) {
    auto level = smallLevelDoc();
    // Kind 3 already exists, so the new element must take its place at the front. Appending would
    // give 3, 9, 12, 3, and erasing first would give 9, 12, 3.
    level["targetConfig"].push_back(json(R"({"idx": 3, "config": [7, 8], "unlock": 2})"));
    ASSERT_TRUE(NewShootDefines::initFromDocuments(level, smallBossDoc()));
    std::vector<int> order;
    for (const auto& t : NewShootDefines::targetConfig.items()) order.push_back(t->idx);
    EXPECT_EQ(order, (std::vector<int>{3, 9, 12}));
    EXPECT_EQ(NewShootDefines::targetConfig.find(3)->minBlood, 7);
}

TEST_F(NewShootDefinesTest, ObstacleOnUnknownCarrierStopsInitialisation) {
    LogCapture log;
    auto level = smallLevelDoc();
    // Position 4 names a carrier kind the small document lacks. The failure must leave the init
    // flag unset and the target registry empty, so no half-loaded state remains.
    level["blockConfig"].push_back(json(R"({"idx": 5, "type": 1, "position": [4]})"));
    EXPECT_FALSE(NewShootDefines::initFromDocuments(level, smallBossDoc()));
    EXPECT_FALSE(NewShootDefines::m_isInitConfig);
    EXPECT_TRUE(NewShootDefines::targetConfig.empty());
    EXPECT_TRUE(log.has("carrier kind 4"));
}

TEST_F(NewShootDefinesTest, SecondInitChangesNothing) {
    loadSmall();
    // A marker value: it must survive the second call.
    NewShootDefines::blockXStartLevel = 33;
    auto other = smallLevelDoc();
    other["targetConfig"] = json("[]");
    // The repeated call reports success without reading the document. Three targets remain
    // although the new list is empty, and carrier 1 keeps four obstacles instead of gathering them
    // twice.
    EXPECT_TRUE(NewShootDefines::initFromDocuments(other, smallBossDoc()));
    EXPECT_EQ(NewShootDefines::targetConfig.size(), 3u);
    EXPECT_EQ(NewShootDefines::carrierConfig.find(1)->blocks.size(), 4u);
    EXPECT_EQ(NewShootDefines::blockXStartLevel, 33);
}

TEST_F(NewShootDefinesTest, ObstacleCountsByBand) {
    // lo and hi are the smallest and largest count drawn for the level; all and round are the
    // results of the two other queries, where -1 marks a level outside their bands. The cases sit
    // on both sides of the band edges, such as 3 and 4, 9 and 10, 12 and 13, 21 and 22, 40 and 41.
    struct Case { int level, lo, hi, all, round; };
    for (auto c : {Case{1, 0, 0, -1, -1}, Case{3, 0, 0, -1, -1}, Case{4, 1, 1, -1, -1}, Case{9, 1, 1, 1, -1},
                   Case{10, 2, 3, 1, -1}, Case{12, 2, 3, 1, -1}, Case{13, 2, 3, 2, -1}, Case{21, 2, 3, 4, -1},
                   Case{22, 2, 3, -1, 1}, Case{40, 2, 3, -1, 1}, Case{41, 2, 3, -1, -1}, Case{500, 2, 3, -1, -1}}) {
        std::set<int> seen;
        // The set is sorted, so its first and last elements are the extremes. With 200 draws it is
        // hardly possible to miss one of two similarly likely counts.
        for (int i = 0; i < 200; ++i) seen.insert(NewShootDefines::getLevelBlockNum(c.level));
        EXPECT_EQ(*seen.begin(), c.lo) << c.level;
        EXPECT_EQ(*seen.rbegin(), c.hi) << c.level;
        EXPECT_EQ(NewShootDefines::getLevelAllBlockNum(c.level), c.all) << c.level;
        EXPECT_EQ(NewShootDefines::getLevelRoundBlockNum(c.level), c.round) << c.level;
    }
}

TEST_F(NewShootDefinesTest, SaltAboveTheLimitUsesTheLimit) {
    loadSmall();
    EXPECT_FLOAT_EQ(NewShootDefines::getLevelSalt(419), 1.0f);
    EXPECT_FLOAT_EQ(NewShootDefines::getLevelSalt(420), 0.8f);  // later element overwrites
    // Levels past the limit of 420 are looked up as 420, so 421 and 5000 share its 0.8.
    EXPECT_FLOAT_EQ(NewShootDefines::getLevelSalt(421), 0.8f);
    EXPECT_FLOAT_EQ(NewShootDefines::getLevelSalt(5000), 0.8f);
}

TEST_F(NewShootDefinesTest, NonPositiveRatiosAreIgnored) {
    LogCapture log;
    auto level = smallLevelDoc();
    // Covers level 7 alone with a ratio of 0. The entry must be logged and dropped, leaving the
    // ratio at 1.0 and the blood total at 4 * 7 = 28.
    level["levelRatioConfig"].push_back(json(R"({"range1": 7, "range2": 7, "ratio": 0})"));
    ASSERT_TRUE(NewShootDefines::initFromDocuments(level, smallBossDoc()));
    EXPECT_FLOAT_EQ(NewShootDefines::getLevelSalt(7), 1.0f);
    EXPECT_EQ(NewShootDefines::getLevelInfo(7)->bloodTotal, 28);
    EXPECT_TRUE(log.has("levelRatioConfig"));
}

TEST_F(NewShootDefinesTest, UnlocksAndExpectedTargets) {
    loadSmall();
    // The unlock list is 0, 4, 9, and the answer is the first entry not below the argument: 1
    // gives 4, 9 gives 9, and 10 has none, so -1.
    EXPECT_EQ(NewShootDefines::getNextUnlockTarget(0), 0);
    EXPECT_EQ(NewShootDefines::getNextUnlockTarget(1), 4);
    EXPECT_EQ(NewShootDefines::getNextUnlockTarget(9), 9);
    EXPECT_EQ(NewShootDefines::getNextUnlockTarget(10), -1);
    // The 99 shows that old content is cleared, not added to. At level 5 the list holds kind 9,
    // whose unlock value is 4; at level 4 no kind is due and the list ends empty.
    std::vector<int> list{99};
    NewShootDefines::genUnlockExpectTarget(list, 5);
    EXPECT_EQ(list, (std::vector<int>{9}));
    NewShootDefines::genUnlockExpectTarget(list, 4);
    EXPECT_TRUE(list.empty());
    std::vector<int> carriers;
    // Carrier 1 takes both kinds but is listed once. The carriers are not sorted by number.
    NewShootDefines::genCarrierListByTargetIds(carriers, {3, 9});
    EXPECT_EQ(carriers, (std::vector<int>{6, 1}));
}

TEST_F(NewShootDefinesTest, RandomTargetHonoursUnlockBloodCarrierAndSpace) {
    loadSmall();
    ctx.m_challengeLevel = 5;  // kinds 3 (unlock 0) and 9 (unlock 4) qualify, 12 does not
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        // The arguments are blood, carrier kind and free cells. Null means that no kind fits, so
        // it is ruled out before the result is used.
        const auto* t = NewShootDefines::getRandomTarget(6, 1, 2);
        ASSERT_NE(t, nullptr);
        seen.insert(t->idx);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 9}));
    // Kind 9 is two cells wide and only rides carrier 1.
    EXPECT_EQ(NewShootDefines::getRandomTarget(6, 1, 1)->idx, 3);
    EXPECT_EQ(NewShootDefines::getRandomTarget(6, 6, 5)->idx, 3);
    // No kind covers this much blood, so the result is null and callers must be ready for it.
    EXPECT_EQ(NewShootDefines::getRandomTarget(200000, 0, 5), nullptr);
    // Bottles: -1 only matches kinds 3, 4, 7 and 8.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(NewShootDefines::getRandomTarget(-1, 0, 5)->idx, 3);
}

TEST_F(NewShootDefinesTest, ExpectedTargetIsReturnedAtOnceAndClearsTheList) {
    loadSmall();
    ctx.m_challengeLevel = 5;
    // Kind 3 would also fit, so one correct answer could be luck. At even odds, twenty in a row
    // would happen by chance about once in a million.
    for (int i = 0; i < 20; ++i) {
        // Refilled on each pass because the call below empties it.
        ctx.mExpectList = {9};
        EXPECT_EQ(NewShootDefines::getRandomTarget(6, 0, 5)->idx, 9);
        EXPECT_TRUE(ctx.mExpectList.empty());
    }
}

TEST_F(NewShootDefinesTest, RandomBlockIsGatedByHitType) {
    loadSmall();
    struct Case { int level; std::set<int> kinds; };
    // Carrier 1 holds 8, 2, 9 and 12, and the level decides which of them may appear: 9 joins by
    // level 4, 12 by level 7 and 2 by level 20.
    for (const auto& c : {Case{1, {8}}, Case{4, {8, 9}}, Case{7, {8, 9, 12}}, Case{20, {8, 2, 9, 12}}}) {
        ctx.mLevel = c.level;
        std::set<int> seen;
        for (int i = 0; i < 300; ++i) {
            const auto* b = NewShootDefines::getRandomBlock(1, 2);
            ASSERT_NE(b, nullptr);
            seen.insert(b->idx);
        }
        EXPECT_EQ(seen, c.kinds) << c.level;
    }
    ctx.mLevel = 20;
    for (int i = 0; i < 100; ++i) EXPECT_NE(NewShootDefines::getRandomBlock(1, 1)->idx, 9);  // too wide
    // Carrier kind 7 offers no obstacle, so the result is null.
    EXPECT_EQ(NewShootDefines::getRandomBlock(7, 5), nullptr);
}

TEST_F(NewShootDefinesTest, RoundLayoutFirstMatchInFileOrder) {
    loadSmall();
    EXPECT_EQ(NewShootDefines::getRoundCfg(1, 1)->idx, 1);
    EXPECT_EQ(NewShootDefines::getRoundCfg(420, 2)->idx, 2);
    // Unlike the ratio lookup, this one does not fall back to the limit: level 421 has no layout.
    EXPECT_EQ(NewShootDefines::getRoundCfg(421, 1), nullptr);
    EXPECT_EQ(NewShootDefines::getRoundCfg(5, 3), nullptr);
}

TEST_F(NewShootDefinesTest, SizeLookupsLogUnknownKinds) {
    loadSmall();
    // Created after loading, so it holds only messages from the lookups below.
    LogCapture log;
    EXPECT_EQ(NewShootDefines::getSizeByTargetIdx(9), (std::vector<float>{1.5f, 1, 2.2f}));
    // An unknown kind gives an empty vector, so callers must check the size before indexing.
    EXPECT_TRUE(NewShootDefines::getSizeByTargetIdx(77).empty());
    EXPECT_TRUE(log.has("ERROR,target invalid"));
    EXPECT_TRUE(NewShootDefines::getSizeByBlockIdx(77).empty());
    EXPECT_TRUE(log.has("ERROR,block invalid"));
}

TEST_F(NewShootDefinesTest, RandomDelaysStayInTheirRanges) {
    for (int i = 0; i < 200; ++i) {
        float a = NewShootDefines::getRandomAppearTime();
        float n = NewShootDefines::getRandomNapTime();
        EXPECT_GE(a, 1.0f);
        EXPECT_LE(a, 3.0f);
        EXPECT_GE(n, 1.0f);
        EXPECT_LE(n, 2.0f);
    }
}

// Remote configuration.

TEST_F(NewShootDefinesTest, RemoteOverridesSetConstantsByNameAndAreStored) {
    ASSERT_TRUE(NewShootDefines::parseFromServer(
        R"({"configInt": {"LEVEL_MAX_LIMIT": 300, "blockXStartLevel": 25}, "configFloat": {"TOUCH_SENSITIVITY": 0.8, "DEFAULT_GUN_POWER": 5}})"));
    EXPECT_EQ(NewShootDefines::LEVEL_MAX_LIMIT, 300);
    EXPECT_EQ(NewShootDefines::blockXStartLevel, 25);
    EXPECT_FLOAT_EQ(NewShootDefines::TOUCH_SENSITIVITY, 0.8f);
    // The document gives the whole number 5, which a float constant accepts; an int constant
    // refuses a fraction, as the bad documents below show.
    EXPECT_FLOAT_EQ(NewShootDefines::DEFAULT_GUN_POWER, 5.0f);
    EXPECT_NE(ctx.getString("GUN_CONFIG", "").find("LEVEL_MAX_LIMIT"), std::string::npos);
}

TEST_F(NewShootDefinesTest, DocumentWithoutSectionsIsStillStored) {
    ASSERT_TRUE(NewShootDefines::parseFromServer(R"({"other": 1})"));
    // The stored text is the parsed document written out again, which is why the space after the
    // colon is gone.
    EXPECT_EQ(ctx.getString("GUN_CONFIG", ""), R"({"other":1})");
}

TEST_F(NewShootDefinesTest, BadDocumentsChangeNothingAndAreNotStored) {
    // Most entries pair a valid override with a faulty part: an unknown name, a wrong type, a
    // fraction, a constant of the other section, a number beyond 32 bits, or a section that is no
    // object. The valid part must not take effect either, so everything has to be checked before
    // anything is assigned.
    const char* bad[] = {
        "not json at all",
        "[1, 2]",
        R"({"configInt": {"LEVEL_MAX_LIMIT": 300, "NO_SUCH_CONSTANT": 1}})",
        R"({"configInt": {"LEVEL_MAX_LIMIT": 300, "blockXStartLevel": "25"}})",
        R"({"configInt": {"LEVEL_MAX_LIMIT": 2.5}})",
        R"({"configInt": {"LEVEL_MAX_LIMIT": 300, "TOUCH_SENSITIVITY": 1}})",
        R"({"configInt": {"LEVEL_MAX_LIMIT": 99999999999}})",
        R"({"configInt": {"LEVEL_MAX_LIMIT": 300}, "configFloat": {"TOUCH_SENSITIVITY": "fast"}})",
        R"({"configInt": {"LEVEL_MAX_LIMIT": 300}, "configFloat": {"LEVEL_USE_RECOIL": 1}})",
        R"({"configInt": [1], "configFloat": {"TOUCH_SENSITIVITY": 0.9}})",
    };
    for (const char* doc : bad) {
        // A new capture for each document, so each one must produce its own message.
        LogCapture log;
        EXPECT_FALSE(NewShootDefines::parseFromServer(doc)) << doc;
        EXPECT_EQ(NewShootDefines::LEVEL_MAX_LIMIT, 420) << doc;
        EXPECT_EQ(NewShootDefines::blockXStartLevel, 20) << doc;
        EXPECT_FLOAT_EQ(NewShootDefines::TOUCH_SENSITIVITY, 0.5f) << doc;
        // The default "none" tells a missing entry from an empty one.
        EXPECT_EQ(ctx.getString("GUN_CONFIG", "none"), "none") << doc;
        EXPECT_TRUE(log.has("remote config")) << doc;
    }
}

TEST_F(NewShootDefinesTest, StoredConfigIsReappliedAtStartAfterTheFirstHundredLevels) {
    testsupport::TempDir dir("gunconfig");
    {
        engine::KeyValueStore store(dir.str());
        ctx.attachStore(&store);
        ASSERT_TRUE(NewShootDefines::parseFromServer(R"({"configInt": {"LEVEL_MAX_LIMIT": 50, "USE_NUMBER_BLOOD": 0}})"));
        // Detached before the store goes out of scope, so ctx is not left pointing at a destroyed
        // object. Leaving the block also ends the first store before the same directory is opened
        // again.
        ctx.attachStore(nullptr);
    }
    // Brings back the built-in 420, so the 50 seen later can only come from the stored document.
    NewShootDefines::reset();
    EXPECT_EQ(NewShootDefines::LEVEL_MAX_LIMIT, 420);

    engine::KeyValueStore reopened(dir.str());
    // The store must be attached before loading, because initialisation is what reads and applies
    // the stored document.
    ctx.attachStore(&reopened);
    loadSmall();
    ctx.attachStore(nullptr);
    EXPECT_EQ(NewShootDefines::LEVEL_MAX_LIMIT, 50);
    EXPECT_EQ(NewShootDefines::USE_NUMBER_BLOOD, 0);
    // Levels 1-100 were generated with the built-in limit; higher ones now repeat level 100.
    EXPECT_EQ(NewShootDefines::getLevelInfo(80)->bloodTotal, 320);
    EXPECT_EQ(NewShootDefines::getLevelInfo(150)->bloodTotal, NewShootDefines::getLevelInfo(100)->bloodTotal);
}

TEST_F(NewShootDefinesTest, DamagedStoredConfigIsLoggedAndIgnored) {
    // The JSON breaks off before its value. Loading must still finish, with the built-in limit in
    // place.
    ctx.setString("GUN_CONFIG", "{\"configInt\": {\"LEVEL_MAX_LIMIT\": ");
    LogCapture log;
    loadSmall();
    EXPECT_EQ(NewShootDefines::LEVEL_MAX_LIMIT, 420);
    EXPECT_TRUE(log.has("GUN_CONFIG"));
}

TEST_F(NewShootDefinesTest, ShippedContentLoads) {
    loadShipped();
    EXPECT_EQ(NewShootDefines::targetConfig.size(), 26u);
    EXPECT_EQ(NewShootDefines::blockConfig.size(), 14u);
    EXPECT_EQ(NewShootDefines::carrierConfig.size(), 11u);
    for (int g = 1; g <= 70; ++g) EXPECT_TRUE(NewShootDefines::gunPriceConfig.count(g)) << g;
    // Boss levels come every third level from 57 to 210, which makes 52 of them.
    for (int L = 57; L <= 210; L += 3) EXPECT_TRUE(NewShootDefines::levelBossConfig.contains(L)) << L;
}

}  // namespace
