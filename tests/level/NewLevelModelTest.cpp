/*
 * Drives the level model through its setters and checks what comes back: stored values, messages
 * caught by a MessageLog, log lines and analytics events. A test either opens a level with
 * startLevel or sets mLevel by hand when a calculation needs no more than that. A log sees what is
 * sent while it exists, so it is opened after the level has started and before the step under
 * test. The fixture installs a recording analytics provider, where ending a level leaves a
 * missionfinish event for lastFinish to pick up.
 */
#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "config/GameConfigMnger.h"
#include "config/CLevelConfig.h"
#include "engine/platform/AnalyticsProvider.h"
#include "frame/core/ZorvUtils.h"
#include "services/ZorvStatistics.h"

using namespace leveltest;
namespace msg = NewLevelMessages;

namespace {

// Keeps events in call order so that tests can search them from the newest back. User properties
// are accepted and dropped, since no test here looks at them.
class RecordingAnalytics : public engine::AnalyticsProvider {
public:
    void logEvent(const std::string& name, const Properties& p) override { events.emplace_back(name, p); }
    void setUserProperty(const std::string&, const Properties&) override {}
    void setUserPropertyOnce(const std::string&, const Properties&) override {}
    void addUserProperty(const std::string&, double) override {}
    std::vector<std::pair<std::string, Properties>> events;
};

// A log on this whole list lets one names() comparison prove two things: the expected message was
// sent, and none of the other state messages was.
const std::vector<std::string> kStateMessages = {msg::nl_game_level_start, msg::nl_game_level_try_revive,
                                                 msg::nl_game_level_revive_start, msg::nl_game_level_roundDone,
                                                 msg::nl_game_level_over};

class NewLevelModelTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        analytics = std::make_shared<RecordingAnalytics>();
        ZorvStatistics::setProvider(analytics);
    }
    void TearDown() override {
        ZorvStatistics::setProvider(nullptr);
        LevelTest::TearDown();
    }
    // Searches from the newest event, so a test that ends two levels reads the second one. The
    // result points into the events vector, whose storage a later logEvent may move, so fetch it
    // again after each level end. Null when no missionfinish was logged.
    const RecordingAnalytics::Properties* lastFinish() const {
        for (auto it = analytics->events.rbegin(); it != analytics->events.rend(); ++it)
            if (it->first == "missionfinish") return &it->second;
        return nullptr;
    }
    std::shared_ptr<RecordingAnalytics> analytics;
};

TEST_F(NewLevelModelTest, EachStateSendsItsMessageAndTransientStatesLeaveTheLevelShooting) {
    struct Case {
        // set is what the test asks for, stored is what GameState() returns afterwards. They
        // differ for REVIVE_SHOOTING and ROUND_OVER, which announce themselves and then leave
        // SHOOTING behind.
        NL_LEVEL_STATE set;
        NL_LEVEL_STATE stored;
        const char* message;
    };
    const Case cases[] = {
        {NL_LEVEL_STATE::SHOOTING, NL_LEVEL_STATE::SHOOTING, msg::nl_game_level_start},
        {NL_LEVEL_STATE::REVIVE, NL_LEVEL_STATE::REVIVE, msg::nl_game_level_try_revive},
        {NL_LEVEL_STATE::X_REVIVE, NL_LEVEL_STATE::X_REVIVE, msg::nl_game_level_try_revive},
        {NL_LEVEL_STATE::REVIVE_SHOOTING, NL_LEVEL_STATE::SHOOTING, msg::nl_game_level_revive_start},
        {NL_LEVEL_STATE::ROUND_OVER, NL_LEVEL_STATE::SHOOTING, msg::nl_game_level_roundDone},
        {NL_LEVEL_STATE::OVER, NL_LEVEL_STATE::OVER, msg::nl_game_level_over},
        {NL_LEVEL_STATE::INIT, NL_LEVEL_STATE::INIT, nullptr},
    };
    startLevel(4);
    // The cases share one model and run in table order, so each state is entered from the one the
    // row before left behind.
    for (const Case& c : cases) {
        MessageLog log(kStateMessages);
        model().setGameState(c.set);
        EXPECT_EQ(model().GameState(), c.stored) << int(c.set);
        if (c.message) EXPECT_EQ(log.names(), std::vector<std::string>{c.message}) << int(c.set);
        else EXPECT_TRUE(log.entries.empty());
    }
}

TEST_F(NewLevelModelTest, RoundDoneOnlyWhenTheTargetScoreIsReachedAndTheLastRoundWinsTheLevel) {
    startLevel(2);  // two rounds
    model().setGameState(NL_LEVEL_STATE::SHOOTING);
    const int goal = model().TargetScore();
    ASSERT_GE(goal, 4);
    MessageLog log(kStateMessages);
    model().setScore(goal - 1);
    model().checkRoundOver();
    EXPECT_TRUE(log.entries.empty());
    EXPECT_FALSE(model().isRoundOver());
    model().setScore(goal);
    model().checkRoundOver();
    EXPECT_EQ(log.names(), std::vector<std::string>{msg::nl_game_level_roundDone});
    EXPECT_FALSE(model().isSuccess()) << "round 1 of 2";

    model().roundIdx = 2;
    // setLevel starts the score over at 0, so the winning score has to be set after it. isSuccess
    // needs the last round as well as the target score: the full score in round 1 of 2 was no
    // success.
    model().setLevel(2);
    EXPECT_EQ(model().Score(), 0);
    model().setScore(model().TargetScore());
    EXPECT_TRUE(model().isSuccess());
    model().setGameState(NL_LEVEL_STATE::OVER);
    const auto* finish = lastFinish();
    ASSERT_TRUE(finish);
    EXPECT_EQ((*finish)["type"], "suc");
    EXPECT_EQ((*finish)["Level"], 2);
    EXPECT_GT(model().passReward, engine::BigInteger(0));
    EXPECT_TRUE(model().isGameOver());
}

// No score is set, so both levels end lost. dieType selects the failtype text, 0 for timeout and 1
// for wrongtarget. Level 7 reports roundIdx as it is, while round 5 of boss level 6 goes out as 6.
TEST_F(NewLevelModelTest, ALostLevelReportsItsRoundAndWhy) {
    startLevel(6, 5);
    model().dieType = 0;
    model().roundPrefabName = "r_table";
    model().setGameState(NL_LEVEL_STATE::OVER);
    auto* f = lastFinish();
    ASSERT_TRUE(f);
    EXPECT_EQ((*f)["type"], "fail");
    EXPECT_EQ((*f)["round"], 6) << "the boss round of a boss level reports round 6";
    EXPECT_EQ((*f)["failtype"], "timeout");
    EXPECT_EQ((*f)["roundType"], "r_table");

    startLevel(7, 2);
    model().dieType = 1;
    model().setGameState(NL_LEVEL_STATE::OVER);
    f = lastFinish();
    EXPECT_EQ((*f)["round"], 2);
    EXPECT_EQ((*f)["failtype"], "wrongtarget");
}

TEST_F(NewLevelModelTest, ClipMessagesCarryTheColouredCount) {
    startLevel(4);
    model().bulletMax = 10;
    struct Case {
        int clip;
        bool refill;
        const char* text;
    };
    // A full clip is white; 3 or 0 of 10 is red. Reaching 0 also asks for a refill, and -1 asks
    // for one without sending any clip text, which the null text marks.
    const Case cases[] = {{10, false, "<color=#ffffff>10</color> / 10"},
                          {3, false, "<color=#ff0000>3</color> / 10"},
                          {0, true, "<color=#ff0000>0</color> / 10"},
                          {-1, true, nullptr}};
    for (const Case& c : cases) {
        MessageLog log({msg::nl_refill, msg::nl_clip});
        model().setBulletClip(c.clip);
        EXPECT_EQ(log.count(msg::nl_refill), c.refill ? 1 : 0) << c.clip;
        if (!c.text) {
            EXPECT_EQ(log.count(msg::nl_clip), 0);
            continue;
        }
        const auto* e = log.last(msg::nl_clip);
        ASSERT_TRUE(e);
        EXPECT_EQ(std::any_cast<std::string>(e->value), c.text);
    }
}

// The timer message goes out for all four values, the timing message for 5 and 1 but not for 6 or
// 0.
TEST_F(NewLevelModelTest, CountdownSendsTheSecondsAndTheLastFiveOnly) {
    startLevel(4);
    EXPECT_EQ(model().Time(), int(GameConfigMnger::shootingNewLevelDurationM * 60));
    MessageLog log({msg::nl_level_timer, msg::nl_level_timing});
    for (int t : {6, 5, 1, 0}) model().setTime(t);
    EXPECT_EQ(log.count(msg::nl_level_timer), 4);
    ASSERT_EQ(log.count(msg::nl_level_timing), 2);
    // Index 1 is the timer message of setTime(5), right after the one for 6; the timing message
    // for the same second follows at index 2.
    EXPECT_EQ(std::any_cast<int>(log.entries[1].value), 5);
    EXPECT_EQ(log.names(), (std::vector<std::string>{msg::nl_level_timer, msg::nl_level_timer, msg::nl_level_timing,
                                                     msg::nl_level_timer, msg::nl_level_timing, msg::nl_level_timer}));
    // Level 1 has the short budget, and its first three rounds no countdown at all.
    startLevel(1, 3);
    EXPECT_EQ(model().Time(), int(GameConfigMnger::shootingLevelDurationM * 60));
    EXPECT_FALSE(model().isNowRoundHasCountDown());
    model().roundIdx = 4;
    EXPECT_TRUE(model().isNowRoundHasCountDown());
}

TEST_F(NewLevelModelTest, ScoreTextAndTargetScoreResetTheScore) {
    startLevel(4);
    MessageLog log({msg::nl_level_targetScoreSet});
    model().setTargetScore(7);
    model().setScore(3);
    // Both setters send the same message: setTargetScore(7) has already put the score at 0, giving
    // 0/7, and setScore(3) gives 3/7.
    ASSERT_EQ(log.count(msg::nl_level_targetScoreSet), 2);
    EXPECT_EQ(std::any_cast<std::string>(log.entries[0].value), "Targets 0/7");
    EXPECT_EQ(std::any_cast<std::string>(log.entries[1].value), "Targets 3/7");
    model().setTargetScore(8);
    EXPECT_EQ(model().Score(), 0);
}

TEST_F(NewLevelModelTest, RestartRefillsTheClipWithoutAGunAndKeepsTheRound) {
    startLevel(5, 2);
    model().setGameState(NL_LEVEL_STATE::SHOOTING);
    // Clip, flag, gems and time are moved away from their starting values first; otherwise the
    // checks below could pass even if restart did nothing.
    model().setBulletClip(2);
    model().xTargetOver = true;
    model().earnGem = 4;
    model().setTime(3);
    model().restart();
    EXPECT_EQ(model().bulletMax, 10);
    EXPECT_EQ(model().BulletClip(), 10);
    EXPECT_FALSE(model().xTargetOver);
    EXPECT_EQ(model().earnGem, 0);
    EXPECT_EQ(model().Time(), 75);
    EXPECT_EQ(model().roundIdx, 2);
    EXPECT_EQ(model().GameState(), NL_LEVEL_STATE::SHOOTING);
    EXPECT_FLOAT_EQ(model().BullentPower(), NewShootDefines::DEFAULT_GUN_POWER);
}

TEST_F(NewLevelModelTest, BossRoundsAndLevelClasses) {
    startLevel(3, 5);
    EXPECT_TRUE(model().isBossRound());
    model().roundIdx = 4;
    EXPECT_FALSE(model().isBossRound());
    startLevel(4, 5);
    EXPECT_FALSE(model().isBossRound());
    startLevel(1);
    EXPECT_TRUE(model().isGuideMaskRound());
}

TEST_F(NewLevelModelTest, ResultProgressTowardsUnlockOrGems) {
    struct Case {
        int level;
        int kind;
        float from, to;
    };
    // Unlock levels of the packaged targets are 0, 3, 6, 9, 13 ...: new kinds in 4, 7, 10, 14.
    const Case cases[] = {
        {2, 1, 0.0f, 0.5f},              // next unlock at 3: the level-2 special case
        {3, 1, 2.0f / 3, 1.0f},          // an unlock at the level itself
        {7, 1, 0.0f, 1.0f / 3},          // next unlock two levels ahead
        {10, 2, 0.0f, 1.0f / 3},         // next unlock three ahead: gems, two levels to boss 12
    };
    for (const Case& c : cases) {
        model().mLevel = c.level;
        // Starting at -1, a value no row expects, exposes an output that was never written.
        float from = -1, to = -1;
        EXPECT_EQ(model().isResult_unlockOrGem(from, to), c.kind) << c.level;
        EXPECT_NEAR(from, c.from, 1e-5) << c.level;
        EXPECT_NEAR(to, c.to, 1e-5) << c.level;
    }
    // Beyond the last unlock: gem progress towards the next boss level.
    model().mLevel = 400;
    float from = 0, to = 0;
    EXPECT_EQ(model().isResult_unlockOrGem(from, to), 2);
    EXPECT_NEAR(from, 0.0f, 1e-5);  // 400 -> 402: b = 2
    EXPECT_NEAR(to, 1.0f / 3, 1e-5);
    model().mLevel = 402;
    model().isResult_unlockOrGem(from, to);
    EXPECT_NEAR(from, 2.0f / 3, 1e-5);
    EXPECT_NEAR(to, 1.0f, 1e-5);
}

// The rows fit (level - 2) / 6 + 1 in integer division: level 13 gives 1 + 1 = 2, level 14 gives 2
// + 1 = 3, and level 420 gives 69 + 1 = 70. Gun 1 lasts one level longer, from 1 to 7.
TEST_F(NewLevelModelTest, MatchingGunCoversSixLevelsPerGun) {
    const std::pair<int, int> cases[] = {{1, 1}, {7, 1}, {8, 2}, {13, 2}, {14, 3}, {420, 70}};
    for (auto [level, gun] : cases) {
        model().mLevel = level;
        EXPECT_EQ(model().getMatchGun(), gun) << level;
    }
}

TEST_F(NewLevelModelTest, RewardsFollowTheSafetyTableAndBossGems) {
    model().mLevel = 1;
    model().calcReward();
    EXPECT_EQ(model().passReward, GameConfigMnger::rewardOfOne);
    EXPECT_EQ(model().gemReward, 0);
    // Level 4: g = 1, i = 2, f = 0.8 -> 1000 x 0.8.
    model().mLevel = 4;
    model().calcReward();
    EXPECT_EQ(model().passReward, engine::BigInteger(800));
    // Level 3 is a boss level: gems from its boss record.
    model().mLevel = 3;
    model().calcReward();
    EXPECT_EQ(model().gemReward, NewShootDefines::levelBossConfig.find(3)->gem);
    // Level 30: g = 5 -> max(S[4], P(1) x 0.1) x F[4].
    model().mLevel = 30;
    model().calcReward();
    const auto price = ctx.getPreferenceNowPrice(1, -1);
    const engine::BigInteger byPrice = ZorvUtils::bigMutiply(price, 0.1f);
    // The expected value is built from the context's own price, so the check holds whether a tenth
    // of that price or the floor of 6000 is larger.
    const engine::BigInteger expected =
        ZorvUtils::bigMutiply(byPrice > engine::BigInteger(6000) ? byPrice : engine::BigInteger(6000), 1.0f);
    EXPECT_EQ(model().passReward, expected);
}

TEST_F(NewLevelModelTest, ABadRemoteLevelLimitNeverIndexesTheRewardTableNegatively) {
    ASSERT_TRUE(NewShootDefines::parseFromServer(R"({"configInt": {"LEVEL_MAX_LIMIT": -3}})"));
    // Opened after the parse, so the single line counted at the end comes from using the limit.
    // Four levels with two calls each must not repeat it.
    Logs logs;
    for (int level : {1, 2, 5, 9}) {
        model().mLevel = level;
        model().calcReward();  // under the sanitizers a negative index aborts
        EXPECT_EQ(model().passReward, GameConfigMnger::rewardOfOne) << "every level counts as level 1";
        EXPECT_EQ(model().getLevelOfNormalLimit(), 1);
    }
    EXPECT_EQ(logs.count("LEVEL_MAX_LIMIT -3 is below 1"), 1) << "one log line, not one per use";
}

TEST_F(NewLevelModelTest, ABadRemoteFirstRoundIsKeptWithinTheLevel) {
    struct Case {
        int start, level, expected;
    };
    // The start is held between 1 and a bound that depends on the level, 2 for level 4 and 3 for
    // level 5: 9 in level 4 becomes 2, -2 in level 5 becomes 1. A log line is due when the value
    // had to change.
    const Case cases[] = {{0, 4, 1}, {-2, 5, 1}, {9, 4, 2}, {4, 5, 3}, {2, 5, 2}};
    for (const Case& c : cases) {
        ASSERT_TRUE(NewShootDefines::parseFromServer("{\"configInt\": {\"UI_ROUND_START\": " + std::to_string(c.start) + "}}"));
        model().mLevel = c.level;
        Logs logs;
        EXPECT_EQ(model().firstRoundOfLevel(), c.expected) << c.start << " in level " << c.level;
        EXPECT_EQ(logs.count("UI_ROUND_START"), c.start == c.expected ? 0 : 1);
    }
}

TEST_F(NewLevelModelTest, NewTargetsOfALevelAreExpectedFirstAndGetTheirCarriers) {
    startLevel(4);  // kind 6 unlocks at 3: new in level 4
    ASSERT_EQ(model().mExpectList, std::vector<int>{6});
    const auto* six = NewShootDefines::targetConfig.find(6);
    EXPECT_EQ(model().mExpectCarrierList, six->positons);
    // front() on an empty list is undefined, so emptiness is ruled out first. The new kind leads
    // the list and is recognised by its minBlood, not by its id.
    ASSERT_FALSE(model().getLevelTargetList().empty());
    EXPECT_EQ(model().getLevelTargetList().front(), six->minBlood);
    EXPECT_EQ(model().TargetScore(), int(model().getLevelTargetList().size()));
}

}  // namespace

TEST_F(NewLevelModelTest, AWonRewardDoesNotOutliveItsLevel) {
    startLevel(3);  // a boss level: money and gems
    model().roundIdx = GameConfigMnger::getRoundNumByLevel(3);
    model().setScore(model().TargetScore());
    model().setGameState(NL_LEVEL_STATE::OVER);
    ASSERT_GT(model().passReward, engine::BigInteger(0));
    ASSERT_GT(model().gemReward, 0);
    // The next level starts; it is lost before any reward is computed.
    model().restart();
    EXPECT_EQ(model().passReward, engine::BigInteger(0));
    EXPECT_EQ(model().gemReward, 0);
    // restart keeps the round, so it is put back to 1 by hand to make the next level end lost.
    model().roundIdx = 1;
    model().setGameState(NL_LEVEL_STATE::OVER);
    EXPECT_FALSE(model().isSuccess());
    EXPECT_EQ(model().passReward, engine::BigInteger(0));
    EXPECT_EQ(model().gemReward, 0);
}
