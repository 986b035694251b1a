// The timed level as a player meets it through its developer entry: the conveyor, a
// break, the clock running out, the revive for a video, both result pages, and energy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "config/GameConfigMnger.h"
#include "frame/core/ZorvUtils.h"
#include "frame/pages/UIManager.h"
#include "player/PlayerDataModel.h"
#include "support/PackagedScript.h"
#include "support/GameHarness.h"
#include "support/PixelChecks.h"
#include "support/SaveOnDisk.h"
#include "support/ScreenQueries.h"
#include "support/TestHost.h"
#include "timedlevel/LevelModel.h"
#include "timedlevel/ShootLevelPage.h"
#include "timedlevel/TargetUI.h"

namespace {

using engine::BigInteger;

// The cast gives null when no such page is cached or the cached page has another type, so each
// test asserts on the result before using it.
ShootLevelPage* levelPage() { return dynamic_cast<ShootLevelPage*>(UIManager::_Instance().cachedPage("ShootLevelPage")); }

// Whether the sight stands over a whole target now.
bool sightOnTarget(ShootLevelPage& page) {
    // The panel's own position is the point of aim. Without the panel nothing counts as aimed at,
    // and the caller just lets time pass.
    engine::GameObject* aim = page.findChild("AimPanel");
    if (!aim) return false;
    const glm::vec3 at = aim->transform().position();
    // Broken targets are skipped, so no shot is spent on one that is already counted. A target
    // without a shoot area cannot be hit-tested and is passed over too.
    for (TargetUI* t : page.targets())
        if (!t->broken() && t->mShootArea && t->mShootArea->rectTransform()->ContainsWorldPoint(at)) return true;
    return false;
}

// Fires whenever the sight is over a target, for at most `seconds`, until done() holds.
template <class Done>
void fireAtTargets(testsupport::GameHarness& h, ShootLevelPage& page, float seconds, Done done) {
    // The budget is counted in frames at 60 a second, so 20 seconds give 1200. An idle pass costs
    // 2; a shot costs its 12 settling frames plus the 2 of the loop step. done() is asked before
    // each pass, so no further shot is fired once it holds.
    for (int frame = 0; frame < int(seconds * 60) && !done(); frame += 2) {
        if (sightOnTarget(page) && LevelModel::_Instance().bulletClip > 0) {
            // A failed ASSERT leaves only this helper, not the test that called it. Running out of
            // time is silent as well, so callers must check the outcome themselves.
            ASSERT_TRUE(h.tap("Shoot1")) << h.error();
            h.frames(12);  // the kick settles before the next shot
            frame += 12;
        } else {
            h.frames(2);
        }
    }
}

// Polls every quarter second and returns as soon as the page is open: 32 seconds are at most 128
// polls. A timeout is not reported, so an isOpen assertion has to follow each call.
void waitFor(testsupport::GameHarness& h, float seconds, const std::string& page) {
    for (int i = 0; i < int(seconds * 4) && !UIManager::_Instance().isOpen(page); ++i) h.wait(0.25f);
}

// Energy is followed relative to its starting value E: the first start leaves E - 1, the win
// brings back E, level 2 takes it to E - 1 again and the loss leaves it there. The steps build on
// each other, so their order matters.
TEST(TimedLevelScenario, ConveyorRunOutReviveWinThenALossAndNoEnergyOnCredit) {
    testsupport::GameHarness::Options o;
    o.timedLevel = true;
    o.seed = 7;
    o.drawInterval = 100000;
    testsupport::GameHarness h(o);
    ASSERT_TRUE(h.started()) << h.error();
    testsupport::TestHost host;
    host.newPlayer = [] { return false; };  // so the revive plays the placeholder video
    host.collectToasts = true;
    PlayerDataModel& player = PlayerDataModel::_Instance();
    // Both the saved and the in-memory progress of the other level are noted before any play, to
    // be compared at the very end.
    const std::string shootingLevel = testsupport::storedOnDisk(h.dataDir(), "challengeLevel1");
    const int shootingLevelNow = player.ChallengeLevel();

    h.wait(1.5f);
    ASSERT_TRUE(UIManager::_Instance().isOpen("ShootLevelPage"));
    ShootLevelPage* page = levelPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(screenquery::shown("EntryPanel"));
    EXPECT_EQ(screenquery::label("labelLevel"), "LEVEL 1");
    h.screenshot("timed-level-entry");

    const int energy = player.Energy();
    ASSERT_GT(energy, 0);
    ASSERT_TRUE(h.tap("btnStart")) << h.error();
    EXPECT_EQ(player.Energy(), energy - 1);
    EXPECT_FALSE(screenquery::shown("EntryPanel"));
    LevelModel& m = LevelModel::_Instance();
    ASSERT_EQ(m.gameState, LEVEL_STATE::SHOOTING);
    ASSERT_EQ(m.mLevel, 1);
    ASSERT_EQ(page->targets().size(), 3u);
    h.wait(1.0f);
    EXPECT_TRUE(page->conveyorRunning());
    h.screenshot("timed-level-conveyor");

    // Break one bottle and watch it fly apart.
    fireAtTargets(h, *page, 20, [&m] { return m.score >= 1; });
    // Exactly one, because the firing loop asks for the score after each shot has settled. The
    // label below and the shots left for after the revive rely on two targets still standing.
    ASSERT_EQ(m.score, 1) << "one bottle broken";
    h.frames(8);
    h.screenshot("timed-level-break");
    EXPECT_EQ(screenquery::label("labelTarget"), "Targets 1/3");

    // Hands off: the clock runs out and the revive is offered once.
    waitFor(h, 32, "LevelRevivePage");
    ASSERT_TRUE(UIManager::_Instance().isOpen("LevelRevivePage"));
    EXPECT_EQ(m.gameState, LEVEL_STATE::REVIVE);
    EXPECT_FALSE(page->conveyorRunning());
    h.screenshot("timed-level-revive");
    ASSERT_TRUE(h.tap("btn_start")) << h.error();
    h.frames(2);
    ASSERT_TRUE(screenquery::shown("AdPlaceholderVideo")) << "the placeholder video plays";
    h.wait(6.0f);
    // The video may have closed by itself during the wait, in which case there is no button left
    // to tap.
    if (screenquery::shown("AdPlaceholderVideo")) {
        ASSERT_TRUE(h.tap("AdPlaceholderVideo/Close")) << h.error();
    }
    h.frames(2);
    ASSERT_EQ(m.gameState, LEVEL_STATE::SHOOTING) << "revived";
    EXPECT_TRUE(page->timerRunning());
    // The clock is running again by now, so up to one second of the granted time may already be
    // gone.
    EXPECT_GE(m.time, GameConfigMnger::changeReliveSecond - 1);

    // The rest of the bottles in the extra seconds.
    const BigInteger moneyBefore = player.GetMoney();
    // Any end of the shooting stops the loop, a run-out clock included. The next assertion tells a
    // win from that.
    fireAtTargets(h, *page, 15, [&m] { return m.gameState != LEVEL_STATE::SHOOTING; });
    ASSERT_TRUE(m.isSuccess()) << "broke " << m.score << " of " << m.targetScore;
    waitFor(h, 2, "LevelResultPage");
    ASSERT_TRUE(UIManager::_Instance().isOpen("LevelResultPage"));
    h.frames(90);
    h.screenshot("timed-level-result-win");
    // Copied now because the model is reused for the next level, where the hit reward is zero
    // again.
    const BigInteger hit = m.hitReward, pass = m.passReward;
    EXPECT_GT(hit, BigInteger(0));
    // Both rewards are paid (the board's own income keeps running meanwhile).
    EXPECT_GE(player.GetMoney(), moneyBefore + hit + pass);
    EXPECT_EQ(screenquery::label("labelHit"), ZorvUtils::getPriceString(hit));
    EXPECT_EQ(player.Energy(), energy) << "the attempt's energy comes back on a win";
    // The file and the player model are checked separately: the level must have advanced in memory
    // and also have reached the save.
    EXPECT_EQ(testsupport::storedOnDisk(h.dataDir(), "timedLevel"), "2");
    EXPECT_EQ(player.TimedLevel(), 2);

    // Next: level 2 without a shot, the clock runs out twice.
    ASSERT_TRUE(h.tap("btn_next")) << h.error();
    EXPECT_EQ(m.mLevel, 2);
    EXPECT_EQ(m.gameState, LEVEL_STATE::SHOOTING);
    EXPECT_EQ(player.Energy(), energy - 1);
    waitFor(h, 32, "LevelRevivePage");
    ASSERT_TRUE(UIManager::_Instance().isOpen("LevelRevivePage"));
    // Closing the offer instead of taking the video gives up the attempt, which leads to the
    // losing result page.
    ASSERT_TRUE(h.tap("btnClose")) << h.error();
    waitFor(h, 2, "LevelResultPage");
    ASSERT_TRUE(UIManager::_Instance().isOpen("LevelResultPage"));
    h.frames(30);
    h.screenshot("timed-level-result-fail");
    EXPECT_FALSE(m.isSuccess());
    EXPECT_EQ(m.hitReward, BigInteger(0));
    EXPECT_EQ(player.Energy(), energy - 1) << "a loss keeps the energy spent";
    EXPECT_TRUE(screenquery::shown("btn_restart"));

    // Out of energy: neither the restart nor the start spends what is not there.
    player.setEnergy(0);
    ASSERT_TRUE(h.tap("btn_restart")) << h.error();
    EXPECT_EQ(player.Energy(), 0);
    h.wait(0.5f);  // the page shrinks away
    EXPECT_FALSE(UIManager::_Instance().isOpen("LevelResultPage"));
    EXPECT_TRUE(screenquery::shown("EntryPanel"));
    ASSERT_TRUE(h.tap("btnStart")) << h.error();
    EXPECT_EQ(player.Energy(), 0);
    EXPECT_NE(m.gameState, LEVEL_STATE::SHOOTING);
    // The whole list is compared, so it also proves the order, the restart's message before the
    // start's, and that no other toast came up during the test.
    EXPECT_EQ(host.toasts, (std::vector<std::string>{"EnergyGetPage_tip", "shootLevelPage_no_energy"}));

    // The shooting level's progress is its own.
    EXPECT_EQ(testsupport::storedOnDisk(h.dataDir(), "challengeLevel1"), shootingLevel);
    EXPECT_EQ(player.ChallengeLevel(), shootingLevelNow);
}

// A win gives the energy back, so it is emptied by hand on the result page. Next must then fall
// back to the entry panel without starting a level or driving the energy below zero.
TEST(TimedLevelScenario, NextAfterAWinChecksTheEnergy) {
    testsupport::GameHarness::Options o;
    o.timedLevel = true;
    o.drawInterval = 100000;
    testsupport::GameHarness h(o);
    ASSERT_TRUE(h.started()) << h.error();
    testsupport::TestHost host;
    host.collectToasts = true;
    h.wait(1.5f);
    ShootLevelPage* page = levelPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(h.tap("btnStart")) << h.error();
    LevelModel& m = LevelModel::_Instance();
    // There is no revive here, so every target has to fall within the first run of the clock. If
    // time runs out first, the state also leaves SHOOTING and the success check fails.
    fireAtTargets(h, *page, 29, [&m] { return m.gameState != LEVEL_STATE::SHOOTING; });
    ASSERT_TRUE(m.isSuccess());
    waitFor(h, 2, "LevelResultPage");
    ASSERT_TRUE(UIManager::_Instance().isOpen("LevelResultPage"));
    h.wait(1.0f);  // the page has popped in
    PlayerDataModel::_Instance().setEnergy(0);
    ASSERT_TRUE(h.tap("btn_next")) << h.error();
    EXPECT_EQ(PlayerDataModel::_Instance().Energy(), 0);
    EXPECT_NE(m.gameState, LEVEL_STATE::SHOOTING);
    EXPECT_EQ(host.toasts, std::vector<std::string>{"EnergyGetPage_tip"});
    h.wait(0.5f);
    EXPECT_TRUE(screenquery::shown("EntryPanel"));
}

TEST(TimedLevelScenario, GlassBreaksCleanWhileBoxesKeepTheirHoles) {
    testsupport::GameHarness::Options o;
    o.timedLevel = true;
    o.seed = 3;
    o.drawInterval = 100000;
    testsupport::GameHarness h(o);
    ASSERT_TRUE(h.started()) << h.error();
    // The level must be set before Start is tapped, since that is when the attempt begins. The
    // count of four targets below confirms that this level was loaded.
    PlayerDataModel::_Instance().setTimedLevel(97);  // a red bottle, two paper boxes, a crate
    h.wait(1.5f);
    ShootLevelPage* page = levelPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(h.tap("btnStart")) << h.error();
    ASSERT_EQ(page->targets().size(), 4u);
    // Holes are children of the shoot area, recognised by name; each match adds one to the count.
    auto holes = [](const TargetUI* t) {
        int n = 0;
        for (const auto& c : t->mShootArea->children()) n += c->name() == "BulletHole";
        return n;
    };
    // Sums the holes over the targets that are not glass, so two in one box and one in another
    // reach the three asked for.
    auto boxHoles = [&] {
        int n = 0;
        for (const TargetUI* t : page->targets())
            if (!LevelTargetData::isGlassMaterial(t->targetData()->mMaterialId)) n += holes(t);
        return n;
    };
    fireAtTargets(h, *page, 20, [&] { return boxHoles() >= 3; });
    h.frames(4);
    h.screenshot("timed-level-materials");
    // This also keeps the loop below meaningful: without a single hole its checks on health would
    // be skipped.
    EXPECT_GE(boxHoles(), 3);
    bool barShown = false;
    for (const TargetUI* t : page->targets()) {
        const int m = t->targetData()->mMaterialId;
        if (LevelTargetData::isGlassMaterial(m)) {
            EXPECT_EQ(holes(t), 0) << "material " << m;
        }
        // Boxes the shots happened to miss are left out, since they have lost no health and need
        // not show a bar.
        if (holes(t) > 0) {
            EXPECT_LT(t->mBlood, t->mBloodMax);
            // One visible bar among the hit boxes is enough; the flag stays set once it has been
            // found.
            barShown |= t->mBloodView->activeSelf();
        }
    }
    EXPECT_TRUE(barShown) << "a hit box shows its health bar";
}

TEST(TimedLevelScript, ThePackagedScriptPlaysLevelOneToItsResult) {
    std::vector<std::string> shots;
    // Loading the script also fills in the paths of its screenshots, which are looked for on disk
    // after the run.
    const std::string script = testsupport::loadScript("timed-level.play", "", shots);
    testsupport::GameHarness::Options o;
    o.timedLevel = true;
    o.seed = 7;
    o.drawInterval = 100000;
    testsupport::GameHarness h(o);
    ASSERT_TRUE(h.started()) << h.error();
    const std::string shootingLevel = testsupport::storedOnDisk(h.dataDir(), "challengeLevel1");
    ASSERT_TRUE(h.run(script)) << h.error();
    for (const std::string& p : shots) EXPECT_TRUE(std::filesystem::exists(p)) << p;
    EXPECT_TRUE(UIManager::_Instance().isOpen("LevelResultPage"));
    // OVER holds for a win and a loss alike, so the script is only required to reach a result, not
    // to win.
    EXPECT_EQ(LevelModel::_Instance().gameState, LEVEL_STATE::OVER);
    EXPECT_GE(PlayerDataModel::_Instance().Energy(), 0);
    EXPECT_EQ(testsupport::storedOnDisk(h.dataDir(), "challengeLevel1"), shootingLevel);
}

}  // namespace
