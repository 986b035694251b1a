// The range model's setters, messages and reward formulas, on the shipped tables.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "config/GameConfigMnger.h"
#include "config/TableManager.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/core/ZorvUtils.h"
#include "guide/GuideMnger.h"
#include "player/PlayerDataModel.h"
#include "config/WeaponModel.h"
#include "range/RangeModel.h"
#include "range/RangeTargetUI.h"
#include "support/GameHarness.h"

namespace {

using engine::BigInteger;

// Records every message of the given names with its payload's text.
struct Recorder {
    // The callbacks keep this and references into names_, so names_ must not change and the
    // recorder must not move while it listens. A message without a payload is recorded as "-".
    explicit Recorder(std::vector<std::string> names) : names_(std::move(names)) {
        for (const std::string& n : names_)
            MessageCenter::_Instance().AddListener(
                n, MsgHandler::slot(this, n, [this, n](const KeyAndValue* kv) {
                    got.emplace_back(n, kv ? ZorvUtils::anyToText(kv->value) : std::string("-"));
                }));
    }
    ~Recorder() {
        // Removal goes by owner and name, so the empty lambda merely fills the parameter.
        for (const std::string& n : names_) MessageCenter::_Instance().RemoveListener(n, MsgHandler::slot(this, n, [](const KeyAndValue*) {}));
    }
    std::vector<std::pair<std::string, std::string>> got;
    std::vector<std::string> names_;
};
using Msgs = std::vector<std::pair<std::string, std::string>>;

class RangeModelTest : public ::testing::Test {
protected:
    // The model is a singleton that keeps its values between tests. After the restart its counters
    // are assigned directly rather than through setters, which would send messages.
    void SetUp() override {
        ASSERT_TRUE(h.started()) << h.error();
        PlayerDataModel::_Instance().m_doubleSeat = 1;
        m.setGameState(SHOOT_STATE::INIT);
        m.restart();
        m.bloodUp = 0;
        m.blood = 0;
        m.targetScore = 0;
        m.hitCount = 0;
    }
    void TearDown() override {
        // Puts the shared guide back too, since a test may leave it in a tutorial step.
        GuideMnger::_Instance().setStep(GUIDE_STEP::NEW_DONE);
        m.setGameState(SHOOT_STATE::INIT);
    }
    testsupport::GameHarness h;
    RangeModel& m = RangeModel::_Instance();
};

// At zero the cancel and the refill go out before the new clip text. Filling the clip to 9 sends
// only the text, now in white.
TEST_F(RangeModelTest, EmptyingTheClipCancelsRefillsAndShowsTheCountInRed) {
    m.bulletMax = 9;
    Recorder r({"shoot_cancel", "refill", "clip"});
    m.setBulletClip(1);
    m.setBulletClip(0);
    m.setBulletClip(9);
    EXPECT_EQ(r.got, (Msgs{{"clip", "<color=#ff0000>1</color> / 9"},
                           {"shoot_cancel", "-"},
                           {"refill", "-"},
                           {"clip", "<color=#ff0000>0</color> / 9"},
                           {"clip", "<color=#ffffff>9</color> / 9"}}));
}

TEST_F(RangeModelTest, TheLastFiveSecondsAreAnnouncedAsTiming) {
    Recorder r({"timing"});
    // 7 and 6 lie before the announced range, and 0 is silent as well.
    for (int t : {7, 6, 5, 4, 3, 2, 1, 0}) m.setTime(t);
    EXPECT_EQ(r.got, (Msgs{{"timing", "5"}, {"timing", "4"}, {"timing", "3"}, {"timing", "2"}, {"timing", "1"}}));
}

TEST_F(RangeModelTest, ComboZeroIsSilentAndARunShowsFromItsSecondTen) {
    Recorder r({"combo", "breakCombo"});
    m.setComboCount(0);
    m.setComboCount(1);
    m.setComboCount(2);
    // -1 ends the run: it sends breakCombo instead of a count and leaves comboMax at 2.
    m.setComboCount(-1);
    EXPECT_EQ(r.got, (Msgs{{"combo", "1"}, {"combo", "2"}, {"breakCombo", "-"}}));
    EXPECT_EQ(m.comboMax, 2);
}

TEST_F(RangeModelTest, TheTargetScoreIsReachedOncePerRoundAndNeverInTheTutorial) {
    Recorder r({"targetScoreReach"});
    m.setTargetScore(100);
    GuideMnger::_Instance().setStep(GUIDE_STEP::NEW_SHOOT);
    // 150 is over the target, but in the tutorial it neither announces nor uses up this round's
    // one message, as the later 100 shows.
    m.setScore(150);
    EXPECT_TRUE(r.got.empty());
    GuideMnger::_Instance().setStep(GUIDE_STEP::NEW_DONE);
    m.setScore(99);
    // Meeting the target exactly is enough; 180 then stays silent because the round has already
    // announced it.
    m.setScore(100);
    m.setScore(180);
    EXPECT_EQ(r.got.size(), 1u);
    m.restart();
    m.setScore(120);
    EXPECT_EQ(r.got.size(), 2u) << "a new round can reach it again";
}

TEST_F(RangeModelTest, AnOverkillOnTheGemPaysExactlyItsGemsAndEndsTheBonus) {
    m.setGameState(SHOOT_STATE::SHOOTING);
    m.totalGem = 53;
    Recorder r({"UI_blood_changed", "rangeGem", "range_over"});
    m.setBloodUp(100);
    m.setBlood(40);
    EXPECT_EQ(m.earnGem, 31);  // (1 - 0.4) x 53 truncated
    // The blood would be -460 and is held at 0. Without that limit the share would be 1 + 4.6 and
    // pay 296 gems instead of 53.
    m.setBlood(40 - 500);
    EXPECT_EQ(m.blood, 0);
    EXPECT_EQ(m.earnGem, 53);
    EXPECT_EQ(m.gameState, SHOOT_STATE::OVER);
    ASSERT_FALSE(r.got.empty());
    EXPECT_EQ(r.got.back(), (std::pair<std::string, std::string>{"range_over", "-"}));
}

TEST_F(RangeModelTest, TheRoundsMoneyIsTheFormulaOverItsCounts) {
    m.setGameState(SHOOT_STATE::SHOOTING);
    WeaponModel* gun = TableManager::GetWeaponV2(1);
    ASSERT_NE(gun, nullptr);
    const BigInteger R = gun->getShootRewardMoney();
    EXPECT_EQ(m.shootReward, R);
    EXPECT_EQ(m.everyShootReward, R / BigInteger(GameConfigMnger::shootingAwardHitLimitRatio) / BigInteger(gun->getGunHitExpect()));
    m.hitCount = 7;
    m.lastScore = 20;
    // This call recalculates dollar, so hitCount has to be set before it.
    m.setTenHit(3);
    // The tens are paid as a share of the expected number, limited by the configured ratio; the
    // division is done in float so that 3 tens do not shrink to a whole number.
    const float share = std::min(GameConfigMnger::shootingAwardTenLimitRatio, 3.0f / float(gun->getTenHitExpect()));
    const BigInteger ten = ZorvUtils::bigMutiply(R, share * GameConfigMnger::shootingRangeRewardReduce);
    // The reduction is applied to one hit and the result multiplied by 7. Reducing the product
    // instead could differ by the fractions dropped per hit.
    const BigInteger hits = ZorvUtils::bigMutiply(m.everyShootReward, GameConfigMnger::shootingRangeRewardReduce) * BigInteger(7);
    EXPECT_EQ(m.dollar, ten + hits);
    EXPECT_GT(m.dollar, BigInteger(0));
    // Far beyond the expectation the ten award is capped.
    m.setTenHit(100000);
    EXPECT_EQ(m.getTenCircleAward(),
              ZorvUtils::bigMutiply(R, GameConfigMnger::shootingAwardTenLimitRatio * GameConfigMnger::shootingRangeRewardReduce));
}

TEST(RangeRings, RingsFromTheDistanceToTheBullseye) {
    struct Case { float d; int ring; };
    for (Case c : {Case{0, 10}, Case{35, 10}, Case{35.01f, 9}, Case{69.9f, 9}, Case{70, 8}, Case{105, 7}, Case{174.9f, 6},
                   Case{175, 5}, Case{209.9f, 5}, Case{210, 0}, Case{300, 0}}) {
        // With rings 35 wide, the bullseye includes its own edge, so 35 still scores 10. Further
        // out an edge belongs to the outer ring: 69.9 scores 9 but 70 scores 8. The lowest ring is
        // 5, and from 6 x 35 = 210 on a shot scores 0.
        EXPECT_EQ(RangeTargetUI::ringOf(c.d, 35), c.ring) << c.d;
    }
}

}  // namespace
