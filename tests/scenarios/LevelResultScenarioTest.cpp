// The end of a shooting level as a player meets it: the result page after a win or a
// loss, the revive offer, and what is stored at each step.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/GameConfigMnger.h"
#include "config/NewShootDefines.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AnalyticsProvider.h"
#include "engine/ui/Text.h"
#include "frame/core/ZorvUtils.h"
#include "frame/messages/MessageCenter.h"
#include "frame/text/GameText.h"
#include "frame/pages/UIManager.h"
#include "level/NewLevelModel.h"
#include "level/NewLevelResultPage.h"
#include "level/NewLevelRevivePage.h"
#include "level/NewShootLevelUI.h"
#include "main/board/MainUI.h"
#include "player/PlayerDataModel.h"
#include "services/DesktopAdsProvider.h"
#include "services/ZorvStatistics.h"
#include "support/GameHarness.h"
#include "support/SaveOnDisk.h"

using engine::BigInteger;
using engine::GameObject;

namespace {

// Keeps logged events as plain lines so that a test can count them by substring. The user-property
// calls are accepted and dropped, because no test here looks at them.
struct Events : engine::AnalyticsProvider {
    std::vector<std::string> lines;
    // Name and dumped properties are joined by a single space, which lets the revive test search
    // for the name and its exact properties as one string.
    void logEvent(const std::string& name, const Properties& p) override { lines.push_back(name + " " + p.dump()); }
    void setUserProperty(const std::string&, const Properties&) override {}
    void setUserPropertyOnce(const std::string&, const Properties&) override {}
    void addUserProperty(const std::string&, double) override {}
    // Counts lines, not occurrences: each line adds 0 or 1, so a line holding the part twice still
    // counts once.
    int count(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
};

GameObject* find(const std::string& path) { return engine::SceneManager::get().Find(path); }
// False covers both an object that is not found and one that is inactive in the hierarchy, so the
// result alone does not tell which.
bool shown(const std::string& path) {
    GameObject* o = find(path);
    return o && o->activeInHierarchy();
}
std::string textOf(const std::string& path) {
    GameObject* o = find(path);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<none>";
}
bool levelLoaded() { return engine::SceneManager::get().IsSceneLoaded(MainUI::kLevelScene); }
NewLevelModel& model() { return NewLevelModel::_Instance(); }
PlayerDataModel& player() { return PlayerDataModel::_Instance(); }
// Reads the balance by way of a change of zero; the tests take the returned value as the money now
// held.
BigInteger money() { return player().MoneyChange(BigInteger(0)); }
bool open(const char* page) { return UIManager::_Instance().isOpen(page); }


// Each test gets a game of its own through the harness member, then drives it with the helpers
// below. The helpers return void so that they can use fatal assertions. Such an assertion ends
// only the helper it stands in; the test body then runs on to its next statement.
class LevelResult : public ::testing::Test {
protected:
    // The harness member is built before SetUp runs, so its start is checked before any singleton
    // is touched. A fatal failure here makes gtest skip the test body.
    void SetUp() override {
        ASSERT_TRUE(h.started()) << h.error();
        events = std::make_shared<Events>();
        // Set after the game has started, so events logged during start-up do not reach the
        // recorder and cannot disturb the counts.
        ZorvStatistics::setProvider(events);
        player().setIsNew(0);  // a player who sees videos
    }
    // The provider is static and would otherwise keep this test's recorder on into the next test.
    void TearDown() override { ZorvStatistics::setProvider(nullptr); }

    // Level and gun must be set before the tap. The gun defaults to 1 and not 0, because with an
    // empty double seat the entry button only fills that seat and does not open the level.
    void enter(int level, int gun = 1) {
        player().setChallengeLevel(level);
        player().setDoubleSeat(gun);
        ASSERT_TRUE(h.tap("BtnShootLevel")) << h.error();
        ASSERT_TRUE(levelLoaded());
        ASSERT_TRUE(h.wait(0.2f));
    }
    // Polls every 0.1 s, about 50 times with the default limit. The round index alone is not taken
    // as proof that play has begun: the model must also be unpaused and in the SHOOTING state.
    void waitForRound(int n, float limit = 5.0f) {
        for (float t = 0; t < limit; t += 0.1f) {
            if (model().roundIdx == n && !model().isPause && model().GameState() == NL_LEVEL_STATE::SHOOTING) return;
            ASSERT_TRUE(h.wait(0.1f));
        }
        FAIL() << "round " << n << " never started";
    }
    // Clears every round as its last kill would, up to the result page.
    void win() {
        // Rounds count from 1 and the last one is included: with 3 rounds and roundIdx at 1, the
        // loop plays 1, 2 and 3. It starts from the current round, so it can also finish a level
        // already under way.
        const int rounds = GameConfigMnger::getRoundNumByLevel(model().Level());
        for (int r = model().roundIdx; r <= rounds; ++r) {
            waitForRound(r);
            // The score must reach the target before the message goes out, since the message asks
            // for the check that compares them.
            model().setScore(model().targetScore);
            MessageCenter::_Instance().SendMsg("nl_check_round_over");
            ASSERT_TRUE(h.wait(0.1f));
        }
        waitForPage(NewLevelResultPage::kName);
    }
    // Returns at the first poll that sees the page, so waits written after it in a test count from
    // the page's opening, give or take 0.1 s.
    void waitForPage(const char* page, float limit = 3.0f) {
        for (float t = 0; t < limit; t += 0.1f) {
            if (open(page)) return;
            ASSERT_TRUE(h.wait(0.1f));
        }
        FAIL() << page << " never opened";
    }
    // Runs the countdown out.
    void timeOut() {
        // One second is left on the clock, and the 1.3 s wait carries it past zero with a little
        // to spare. Call it while a round is being played, because the countdown has to be
        // running.
        model().setTime(1);
        ASSERT_TRUE(h.wait(1.3f));
    }
    // Until the placeholder video has played out and gone.
    void waitForVideo() {
        // The video comes up somewhere within this first second. Waiting its full length
        // afterwards therefore passes its end, whenever in that second it began.
        ASSERT_TRUE(h.wait(1.0f));
        ASSERT_TRUE(shown("AdPlaceholderVideo"));
        ASSERT_TRUE(h.wait(DesktopAdsProvider::kVideoSeconds));
        ASSERT_FALSE(shown("AdPlaceholderVideo"));
    }
    // Leaving a level from level 3 on shows an interstitial first; close it.
    void closeInterstitial() {
        // Does nothing when no interstitial is there, so tests can call it after leaving a level
        // of any number.
        if (!GameObject::FindGlobal("AdPlaceholderInterstitial")) return;
        ASSERT_TRUE(h.tap("AdPlaceholderInterstitial/Close")) << h.error();
        ASSERT_TRUE(h.wait(0.5f));
    }
    // Null when the page is not cached or is of another type. Callers use the result unchecked, so
    // call it after the result page has opened.
    NewLevelResultPage* resultPage() {
        UIBase* p = UIManager::_Instance().cachedPage(NewLevelResultPage::kName);
        return dynamic_cast<NewLevelResultPage*>(p);
    }

    testsupport::GameHarness h;
    std::shared_ptr<Events> events;
};

TEST_F(LevelResult, WinningLevelOnePaysAsThePageOpensAndCollectingGoesBackToTheBoard) {
    // Taken before the level is entered, so that the payment made as the page opens falls between
    // the two readings.
    const BigInteger before = money();
    enter(1);
    win();
    ASSERT_TRUE(h.wait(0.5f));
    // Celebrating: the effect without the panel.
    EXPECT_TRUE(shown("LevelCompleteFx"));
    EXPECT_FALSE(shown("NewLevelResultPage/allPanel"));
    h.screenshot("level-result-celebration");
    // Together with the 0.5 s above, this is 2.7 s after the page was seen, when the celebration
    // has given way to the panel.
    ASSERT_TRUE(h.wait(2.2f));
    EXPECT_FALSE(shown("LevelCompleteFx"));
    // Level 1 has a single collect button of its own; the plain and the doubled collect, checked
    // for level 2 in the next test, must stay hidden.
    EXPECT_TRUE(shown("btn_get_boldly"));
    EXPECT_FALSE(shown("btn_get"));
    EXPECT_FALSE(shown("btn_doubleget"));
    EXPECT_FALSE(shown("btn_return"));
    EXPECT_TRUE(shown("panelTitleSuccess"));
    EXPECT_FALSE(shown("failTip"));
    const BigInteger reward = model().passReward;
    ASSERT_GT(reward, BigInteger(0));
    EXPECT_EQ(textOf("reward_dollar/labelNum"), ZorvUtils::getPriceString(reward, false));
    ASSERT_TRUE(h.wait(1.6f));  // the progress grows
    h.screenshot("level-result-success-level1");

    // A kill now loses nothing: the save already holds the level-up and the money.
    EXPECT_EQ(testsupport::storedOnDisk(h.dataDir(), "challengeLevel1"), "2");
    EXPECT_EQ(BigInteger(testsupport::storedOnDisk(h.dataDir(), "moneyStr")), money());
    // At least, not exactly: the balance may also have taken in what the board earns.
    EXPECT_GE(money(), before + reward);

    // Read after the reward has been settled, so an unchanged balance after the tap shows that the
    // button does not pay a second time.
    const BigInteger paid = money();
    ASSERT_TRUE(h.tap("btn_get_boldly")) << h.error();
    ASSERT_TRUE(h.wait(1.0f));
    EXPECT_EQ(money(), paid) << "collecting shows the reward it already paid";
    EXPECT_FALSE(levelLoaded());
    EXPECT_FALSE(open(NewLevelResultPage::kName));
    ASSERT_TRUE(open("GetItemPage"));
    ASSERT_TRUE(h.tap("GetItemPage/Panel/btnOk")) << h.error();
    ASSERT_TRUE(h.wait(1.0f));
    EXPECT_EQ(textOf("BtnShootLevel/levelNum"), "LEVEL 02") << "the challenge entry shows the next level";
    h.screenshot("level-result-back-on-board");
    EXPECT_EQ(player().ChallengeLevel(), 2);
}

TEST_F(LevelResult, TheDoubledCollectPaysTheRewardOnceMoreAfterTheVideo) {
    enter(2);
    win();
    ASSERT_TRUE(h.wait(4.0f));
    EXPECT_TRUE(shown("btn_get"));
    EXPECT_TRUE(shown("btn_doubleget"));
    EXPECT_TRUE(shown("btn_doubleget/videoIcon"));
    EXPECT_FALSE(shown("btn_get_boldly"));
    h.screenshot("level-result-success");
    const BigInteger reward = model().passReward;
    // The page has already paid the reward once, so this balance includes it. With a balance of
    // 500 here and a reward of 100, the doubled collect must end at 600 or more, and below 700,
    // which a further payment would reach.
    const BigInteger paid = money();
    ASSERT_TRUE(h.tap("btn_doubleget")) << h.error();
    ASSERT_TRUE(h.wait(0.5f));
    EXPECT_LT(money(), paid + reward) << "nothing more before the video ends";
    waitForVideo();
    // The board earns on meanwhile, far less than a level's reward.
    EXPECT_GE(money(), paid + reward);
    EXPECT_LT(money(), paid + reward * BigInteger(2));
    EXPECT_EQ(BigInteger(testsupport::storedOnDisk(h.dataDir(), "moneyStr")), money());
    // No button was tapped after the video: its end alone pays and leaves the level.
    EXPECT_FALSE(levelLoaded());
    EXPECT_EQ(events->count("新闯关结算双倍奖励"), 2) << "tried and completed";
    EXPECT_EQ(player().ChallengeLevel(), 3);
}

TEST_F(LevelResult, ABossLevelPaysItsGemsAtOnceAndAnUnlockLevelShowsTheNewTarget) {
    // Level 18 ends a gem stretch with no unlock near; level 3 unlocks a target kind.
    struct Case {
        int level;
        bool gems;
    };
    // Both cases run in one game, one after the other. Each pass must therefore leave the level
    // and close what covers the board, or the next tap on the level entry would not reach it.
    for (const Case c : {Case{18, true}, Case{3, false}}) {
        SCOPED_TRACE(c.level);
        enter(c.level);
        win();
        float from = 0, to = 0;
        // The return value tells the kind of result, 2 for gems and 1 for an unlock. The two
        // floats are filled in as the start and end of the progress, and an end of 1 means that it
        // is full at this level.
        ASSERT_EQ(model().isResult_unlockOrGem(from, to), c.gems ? 2 : 1);
        EXPECT_FLOAT_EQ(to, 1.0f);
        // The model holds a gem reward in both cases. That gives the check below its point: for
        // level 3 the page must grant 0 although this number is above 0.
        const int gems = model().gemReward;
        ASSERT_GT(gems, 0) << "every third level is a boss level";
        // Settled as the page opens: an unlock result pays money only.
        EXPECT_EQ(resultPage()->grantedGems(), c.gems ? gems : 0);
        EXPECT_EQ(testsupport::storedOnDisk(h.dataDir(), "gold"), std::to_string(player().GetGem()));
        ASSERT_TRUE(h.wait(4.5f));
        if (c.gems) {
            EXPECT_TRUE(shown("panel_unlock/gem"));
            EXPECT_FALSE(shown("panel_unlock/gift"));
            EXPECT_EQ(textOf("panel_unlock/gem/labelNum"), "x" + std::to_string(gems));
            h.screenshot("level-result-boss-gems");
        } else {
            EXPECT_TRUE(shown("panel_unlock/unlock"));
            EXPECT_FALSE(shown("panel_unlock/target"));
            GameObject* holder = find("panel_unlock/unlock");
            // The null check comes first in the condition, so a missing holder fails the assertion
            // and is not dereferenced. The check for children protects the index 0 below.
            ASSERT_TRUE(holder && !holder->children().empty()) << "the new target's preview";
            EXPECT_EQ(holder->children()[0]->name(), "unlock_3");
            h.screenshot("level-result-unlock");
        }
        const int gemsNow = player().GetGem();
        ASSERT_TRUE(h.tap("btn_get")) << h.error();
        ASSERT_TRUE(h.wait(1.0f));
        EXPECT_EQ(player().GetGem(), gemsNow) << "paid when the page opened, once";
        closeInterstitial();
        if (open("GetItemPage")) {
            ASSERT_TRUE(h.tap("GetItemPage/Panel/btnOk")) << h.error();
        }
        ASSERT_TRUE(h.wait(1.0f));
    }
}

TEST_F(LevelResult, RunningOutOfTimeOffersARevivePayingFifteenSecondsAndPlayGoesOn) {
    enter(2);
    waitForRound(1);
    timeOut();
    ASSERT_EQ(model().GameState(), NL_LEVEL_STATE::REVIVE);
    ASSERT_TRUE(open(NewLevelRevivePage::kName));
    ASSERT_TRUE(h.wait(0.5f));
    EXPECT_EQ(textOf("NewLevelRevivePage/Panel/labelTip"), "+15 sec");
    EXPECT_TRUE(shown("imgAddTimeEn"));
    EXPECT_FALSE(shown("imgTitleEn"));
    h.screenshot("level-revive-timeout");

    // Pause and restart do nothing while the offer stands.
    MessageCenter::_Instance().SendMsg("UI_pause_restart");
    // Calling the handler directly skips the hit test. It shows that the handler itself refuses to
    // pause, and not merely that the revive page covers the button.
    find("NewShootLevelUI")->GetComponent<NewShootLevelUI>()->onTouchPause();
    EXPECT_FALSE(model().isPause);
    EXPECT_EQ(model().GameState(), NL_LEVEL_STATE::REVIVE);
    EXPECT_FALSE(open("PausePage"));

    ASSERT_TRUE(h.tap("btn_start")) << h.error();
    waitForVideo();
    EXPECT_FALSE(open(NewLevelRevivePage::kName));
    EXPECT_EQ(model().GameState(), NL_LEVEL_STATE::SHOOTING);
    // Fifteen seconds from the revive, which the video's last frames already count down.
    const int t0 = model().time;
    EXPECT_LE(t0, GameConfigMnger::changeReliveSecond);
    EXPECT_GE(t0, GameConfigMnger::changeReliveSecond - 1);
    EXPECT_EQ(events->count("revival {\"Level\":2,\"round\":1}"), 1);
    ASSERT_TRUE(h.wait(2.0f));
    // Exact, because two seconds of waiting must take off two whole seconds: from 15 the clock
    // goes to 13, from 14 to 12.
    EXPECT_EQ(model().time, t0 - 2) << "the countdown runs again";
    EXPECT_TRUE(shown("Aim"));
    h.screenshot("level-revived");

    // The second timeout ends the level: no second offer, the failure page.
    timeOut();
    waitForPage(NewLevelResultPage::kName);
    EXPECT_FALSE(open(NewLevelRevivePage::kName));
}

TEST_F(LevelResult, GivingUpShowsTheFailurePageWhichPaysNothing) {
    // A level that asks for more than the first gun, so the page recommends one.
    int level = 2;
    for (; level < 400; ++level) {
        // Written straight into the model to ask which gun each level calls for. If no level below
        // 400 asks for more than gun 1, the loop ends with 400 and the assertion after it stops
        // the test.
        model().mLevel = level;
        if (model().getMatchGun() > 1) break;
    }
    ASSERT_LT(level, 400);
    // A win first: its reward must not come back with the loss.
    enter(level);
    win();
    ASSERT_TRUE(h.wait(3.0f));
    ASSERT_TRUE(h.tap("btn_get")) << h.error();
    ASSERT_TRUE(h.wait(1.0f));
    closeInterstitial();
    if (open("GetItemPage")) {
        ASSERT_TRUE(h.tap("GetItemPage/Panel/btnOk")) << h.error();
    }
    ASSERT_TRUE(h.wait(1.0f));

    // Must be read before the next level is entered, since entering sets the model's reward back
    // to zero.
    const BigInteger winReward = model().passReward;
    enter(level);
    waitForRound(1);
    const BigInteger before = money();
    const int gemsBefore = player().GetGem();
    EXPECT_EQ(model().passReward, BigInteger(0)) << "a new level starts without a reward";
    timeOut();
    ASSERT_TRUE(open(NewLevelRevivePage::kName));
    ASSERT_TRUE(h.tap("btnClose")) << h.error();
    waitForPage(NewLevelResultPage::kName);
    ASSERT_TRUE(h.wait(0.6f));
    EXPECT_TRUE(shown("panelTitleFail"));
    EXPECT_TRUE(shown("btn_return"));
    EXPECT_FALSE(shown("btn_get"));
    EXPECT_FALSE(shown("btn_doubleget"));
    EXPECT_FALSE(shown("reward_dollar"));
    EXPECT_TRUE(shown("panelRecommond"));
    EXPECT_EQ(textOf("panelRecommond/Level_Text"), std::to_string(model().getMatchGun()));
    EXPECT_TRUE(shown("nextGem"));
    h.screenshot("level-result-failure");
    EXPECT_EQ(player().ChallengeLevel(), level) << "a loss keeps the level";

    // Collecting after a loss (what "Close" does) pays nothing and leaves.
    resultPage()->onClickCollect();
    ASSERT_TRUE(h.wait(1.0f));
    EXPECT_FALSE(levelLoaded());
    EXPECT_FALSE(open("GetItemPage"));
    // Only the board's own earnings came in meanwhile.
    EXPECT_LT(money(), before + winReward);
    EXPECT_EQ(player().GetGem(), gemsBefore);
}

TEST_F(LevelResult, HittingAMarkedObstacleOffersAReviveThatKeepsTheTime) {
    enter(4);
    waitForRound(1);
    // Plenty of time is left, so the offer that follows can come only from the hit and not from
    // the countdown.
    model().setTime(20);
    // The flag and the message together stand in for a real hit. The state is asserted with no
    // wait in between, so the message has to be handled within the SendMsg call.
    model().xTargetOver = true;
    MessageCenter::_Instance().SendMsg("nl_scene_hit_x_target");
    ASSERT_EQ(model().GameState(), NL_LEVEL_STATE::X_REVIVE);
    ASSERT_TRUE(h.wait(0.5f));
    EXPECT_EQ(textOf("NewLevelRevivePage/Panel/labelTip"), GameText::getText("RevivePage_x_tip"));
    EXPECT_TRUE(shown("imgTitleEn"));
    EXPECT_FALSE(shown("imgAddTimeEn"));
    h.screenshot("level-revive-obstacle");
    const int t = model().time;
    ASSERT_TRUE(h.tap("btn_start")) << h.error();
    waitForVideo();
    EXPECT_EQ(model().GameState(), NL_LEVEL_STATE::SHOOTING);
    EXPECT_FALSE(model().xTargetOver);
    EXPECT_LE(model().time, t);
    // The clock must stand still during the video. The one second allowed is for play that has
    // already resumed by the time waitForVideo returns.
    EXPECT_GE(model().time, t - 1);
}

}  // namespace
