// The timed level's model: its targets, setters, rewards and stored level, on the
// shipped tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/GameConfigMnger.h"
#include "config/WeaponModel.h"
#include "frame/core/ZorvUtils.h"
#include "frame/messages/MessageCenter.h"
#include "frame/messages/TimedLevelMessages.h"
#include "player/PlayerDataModel.h"
#include "support/GameHarness.h"
#include "support/SaveOnDisk.h"
#include "timedlevel/LevelModel.h"
#include "timedlevel/LevelResultPage.h"
#include "timedlevel/LevelTargetData.h"

namespace {

using engine::BigInteger;

// LevelModel is a single shared object, so every test puts it back to INIT before and after
// itself. The harness is declared before the reference, so it is constructed before the fixture
// first asks for the model.
class TimedLevelModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so no test runs on a game that did
        // not start.
        ASSERT_TRUE(h.started()) << h.error();
        PlayerDataModel::_Instance().m_doubleSeat = 1;
        m.setGameState(LEVEL_STATE::INIT);
    }
    void TearDown() override { m.setGameState(LEVEL_STATE::INIT); }
    testsupport::GameHarness h;
    LevelModel& m = LevelModel::_Instance();
};

TEST_F(TimedLevelModelTest, TargetsFollowTheLevelTableAndCarryTheirMaterialRow) {
    // The pairs read as material and count: two targets of material 1, then one of material 3.
    // That gives three targets, with index 2 the only one of material 3.
    m.setLevel(36);  // [[1,2],[3,1]]
    ASSERT_EQ(m.m_levelTargets.size(), 3u);
    EXPECT_EQ(m.targetScore, 3);
    EXPECT_EQ(m.m_levelTargets[0].mMaterialId, 1);
    EXPECT_EQ(m.m_levelTargets[2].mMaterialId, 3);
    const LevelTargetData& green = m.m_levelTargets[2];
    EXPECT_EQ(green.mBlood, 3);
    EXPECT_EQ(green.mShootArea, glm::vec2(79, 237));
    EXPECT_FLOAT_EQ(green.mShadowWidth, 30);
    EXPECT_EQ(green.TargetName(), "Target3");
    // A level past the table has no targets; an unknown material is no target either.
    m.setLevel(GameConfigMnger::maxChallengeLevel + 1);
    EXPECT_TRUE(m.m_levelTargets.empty());
    EXPECT_EQ(m.targetScore, 0);
    const LevelTargetData odd(12);
    EXPECT_EQ(odd.mBlood, 0);
    EXPECT_EQ(odd.mShootArea, glm::vec2(0, 0));
}

TEST_F(TimedLevelModelTest, SoundsAndHolesGoByMaterial) {
    struct Case { int material; RES_SOUND_TYPE hit, brk; bool glass; };
    const std::vector<Case> cases = {
        {1, RES_SOUND_TYPE::MT_HIT_GLASS, RES_SOUND_TYPE::MT_BREAK_GLASS, true},
        {5, RES_SOUND_TYPE::MT_HIT_GLASS, RES_SOUND_TYPE::MT_BREAK_GLASS, true},
        {6, RES_SOUND_TYPE::MT_HIT_BOX, RES_SOUND_TYPE::MT_BREAK_BOX, false},
        {8, RES_SOUND_TYPE::MT_HIT_IRON, RES_SOUND_TYPE::MT_BREAK_IRON, false},
        {10, RES_SOUND_TYPE::MT_HIT_WOOD, RES_SOUND_TYPE::MT_BREAK_WOOD, false},
        {11, RES_SOUND_TYPE::MT_HIT_IRON, RES_SOUND_TYPE::MT_BREAK_IRON_BUCKET, false},
        {0, RES_SOUND_TYPE::NULL_SOUND, RES_SOUND_TYPE::NULL_SOUND, false},
    };
    // The material is added to each message because a failure inside the loop would not say which
    // row it came from.
    for (const Case& c : cases) {
        EXPECT_EQ(LevelTargetData::hitSound(c.material), c.hit) << c.material;
        EXPECT_EQ(LevelTargetData::breakSound(c.material), c.brk) << c.material;
        EXPECT_EQ(LevelTargetData::isGlassMaterial(c.material), c.glass) << c.material;
    }
}

TEST_F(TimedLevelModelTest, RewardsSplitThePassAndTheBrokenShareOfHitPoints) {
    m.setLevel(36);
    m.restart();
    // Two one-point bottles and a three-point bottle: break one bottle and the green one.
    m.m_levelTargets[0].mIsDestoryed = true;
    m.m_levelTargets[2].mIsDestoryed = true;
    m.computeRewards();
    const BigInteger b = LevelModel::levelBaseReward(36);
    // Level 36 uses gun 12: the buy price of gun 8, at the third focus.
    EXPECT_EQ(b, ZorvUtils::bigMutiply(PlayerDataModel::_Instance().getPreferenceNowPrice(8), 0.8f * 0.1f));
    EXPECT_EQ(m.passReward, ZorvUtils::bigMutiply(b, 2.05f / 3.0f));
    EXPECT_EQ(m.hitReward, ZorvUtils::bigMutiply(b, 0.95 / 3.0 * 4.0 / 5.0));
    // Early levels use the safety prices.
    EXPECT_EQ(LevelModel::levelBaseReward(1), ZorvUtils::bigMutiply(BigInteger(1000), 0.7f * 0.1f));
    EXPECT_EQ(LevelModel::levelBaseReward(14), ZorvUtils::bigMutiply(BigInteger(6000), 0.8f * 0.1f));
}

TEST_F(TimedLevelModelTest, ALevelWithoutTargetsPaysNoHitRewardAndEndsAsItStarts) {
    int over = 0;
    // The handler holds a reference to the local counter, so it has to be removed before the test
    // returns.
    MessageCenter::_Instance().AddListener(msg::game_level_over, MsgHandler::slot(this, msg::game_level_over, [&over](const KeyAndValue*) { ++over; }));
    m.setLevel(GameConfigMnger::maxChallengeLevel + 1);
    m.restart();
    EXPECT_EQ(over, 0) << "set up on the entry panel it does not end";
    // The same restart() now ends the level at once, because a target score of 0 is already
    // reached while shooting.
    m.setGameState(LEVEL_STATE::SHOOTING);
    m.restart();
    EXPECT_EQ(m.gameState, LEVEL_STATE::OVER);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(m.hitReward, BigInteger(0));
    MessageCenter::_Instance().RemoveListener(msg::game_level_over, MsgHandler::slot(this, msg::game_level_over, [](const KeyAndValue*) {}));
}

TEST_F(TimedLevelModelTest, BreakingTheLastTargetEndsTheAttemptAndReviveKeepsShooting) {
    m.setLevel(1);
    m.setGameState(LEVEL_STATE::SHOOTING);
    // One point short must not end the attempt; the exact target score further down must.
    m.setScore(m.targetScore - 1);
    EXPECT_EQ(m.gameState, LEVEL_STATE::SHOOTING);
    m.setGameState(LEVEL_STATE::REVIVE);
    EXPECT_EQ(m.time, GameConfigMnger::changeReliveSecond);
    // REVIVE_SHOOTING is only a request: the model reads back as SHOOTING, so the last target can
    // still end the attempt.
    m.setGameState(LEVEL_STATE::REVIVE_SHOOTING);
    EXPECT_EQ(m.gameState, LEVEL_STATE::SHOOTING);
    m.setScore(m.targetScore);
    EXPECT_EQ(m.gameState, LEVEL_STATE::OVER);
    EXPECT_TRUE(m.isSuccess());
}

TEST_F(TimedLevelModelTest, GemAwardsAreRaisedToTheMinimumAndStayInsideTheTable) {
    // The table is indexed by level minus one, so entry 2 belongs to level 3, whose 8 gems are
    // raised to 20. Level 1 stays at 0, so the minimum does not apply where there is no award.
    // Levels 0 and 151 lie outside the table and give 0.
    EXPECT_EQ(GameConfigMnger::shootLevelGemReward[2], 8);
    EXPECT_EQ(LevelResultPage::gemAwardFor(3), 20);
    EXPECT_EQ(LevelResultPage::gemAwardFor(1), 0);
    EXPECT_EQ(LevelResultPage::gemAwardFor(150), GameConfigMnger::shootLevelGemReward[149]);
    EXPECT_EQ(LevelResultPage::gemAwardFor(151), 0);
    EXPECT_EQ(LevelResultPage::gemAwardFor(0), 0);
}

// The second result counts the shown levels from the current one to the end, both included: level
// 7 in 6, 7, 8, 9 gives 3. Levels 1 and 3 show just three entries, as nothing comes before level
// 1.
TEST_F(TimedLevelModelTest, TheRulerEndsAtTheNextGemLevel) {
    struct Case { int level; std::vector<int> shown; int counted; };
    const std::vector<Case> cases = {
        {1, {1, 2, 3}, 3},
        {3, {1, 2, 3}, 1},
        {7, {6, 7, 8, 9}, 3},
        {149, {147, 148, 149, 150}, 2},
        {150, {147, 148, 149, 150}, 1},
    };
    for (const Case& c : cases) {
        int counted = 0;
        EXPECT_EQ(LevelResultPage::rulerLevels(c.level, counted), c.shown) << c.level;
        EXPECT_EQ(counted, c.counted) << c.level;
    }
}

TEST_F(TimedLevelModelTest, TheStoredLevelIsItsOwnAndStaysInsideTheTable) {
    PlayerDataModel& p = PlayerDataModel::_Instance();
    // Remembered to show that the writes below leave the other mode's level alone.
    const int shootingLevel = p.ChallengeLevel();
    // Too high a value is stored as 150, the last level, and a negative one as 1. The file on disk
    // is checked too, so the clamped value is what gets saved.
    p.setTimedLevel(400);
    EXPECT_EQ(p.TimedLevel(), GameConfigMnger::maxChallengeLevel);
    EXPECT_EQ(testsupport::storedOnDisk(h.dataDir(), "timedLevel"), "150");
    p.setTimedLevel(-3);
    EXPECT_EQ(p.TimedLevel(), 1);
    EXPECT_EQ(p.ChallengeLevel(), shootingLevel);
}

}  // namespace
