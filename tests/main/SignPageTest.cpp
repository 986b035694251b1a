// The sign-in page at the edges: UTC day boundaries, the seventh day, a second claim on
// the same day, a failed video and a closed page.
#include "main/rewards/SignPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/Clock.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Settings.h"
#include "frame/messages/MessageCenter.h"
#include "frame/pages/UIManager.h"
#include "main/rewards/Cell_sign.h"
#include "player/PlayerDataModel.h"
#include "player/PlayerStore.h"
#include "services/DesktopAdsProvider.h"
#include "support/GameHarness.h"
#include "support/PageTap.h"
#include "support/ScreenBoxes.h"

namespace {

using testsupport::tapOn;

constexpr int64_t kDay = 86400;
constexpr int64_t kMidnight = 1797984000;  // 2026-12-23 00:00 UTC

// 'T' today's highlight, 'R' received, '.' plain, '?' anything else.
std::string cellMarks(const SignPage& page) {
    // Builds one character per cell in the page's order, so a whole week compares as one string. A
    // cell counts as received only when it is both gray and labelled; a mix of states gives '?'
    // and fails the comparison.
    std::string s;
    for (const Cell_sign* c : page.cells()) {
        const bool today = c->mImgToday->activeSelf();
        const bool gray = c->mImgGray->activeSelf();
        const bool got = c->mLabelGot->activeSelf();
        s += today && !gray && !got ? 'T' : gray && got && !today ? 'R' : !today && !gray && !got ? '.' : '?';
    }
    return s;
}

// Runs the whole game on a fake clock, so that a test can choose the moment of a sign-in and jump
// over midnight. A test boots first, then opens the page, and goes through awayFor to let time
// pass.
class SignPageTest : public ::testing::Test {
  protected:
    // The clock and the no-fill setting are global, so both are put back even when a test has
    // stopped early.
    void TearDown() override {
        engine::Clock::setCurrent(nullptr);
        engine::Settings::global().set(DesktopAdsProvider::kNoFillSetting, "");
    }
    // A new game at the given moment (a new player: videos pay at once, no offline page).
    void boot(int64_t at) {
        // The clock is installed before the game starts, so start-up already sees the chosen day.
        clock = std::make_shared<engine::FakeClock>(at);
        engine::Clock::setCurrent(clock);
        h = std::make_unique<testsupport::GameHarness>();
        ASSERT_TRUE(h->started()) << h->error();
    }
    // Waits for the page to finish opening before handing it out. It can't use ASSERT because it
    // returns a value, so callers check for null themselves.
    SignPage* open() {
        auto* page = dynamic_cast<SignPage*>(UIManager::_Instance().OpenUI("SignPage"));
        EXPECT_NE(page, nullptr);
        EXPECT_TRUE(h->wait(0.6f));
        return page;
    }
    // Moves the clock while the game is in the background, so the new day is met on return, as
    // when a player comes back.
    void awayFor(int64_t seconds) {
        ASSERT_TRUE(h->run("background\nclock +" + std::to_string(seconds) + "\nforeground"));
    }
    std::shared_ptr<engine::FakeClock> clock;
    std::unique_ptr<testsupport::GameHarness> h;
};

TEST_F(SignPageTest, DaysChangeAtMidnightUtc) {
    // Each case signs in at signAt and comes back awayFor seconds later. What counts is the UTC
    // day and not the hours between: one second over midnight gives day 2, while almost a full day
    // within the same date stays at day 1. In the last case the sign-in falls in the final second
    // of one day and the return on the first second two days on, so the day between is missed and
    // the streak starts over.
    struct Case {
        const char* what;
        int64_t signAt, awayFor;
        int number;
        bool signedToday;
        const char* marks;
    } cases[] = {
        {"one second after a sign-in at 23:59:59 is the next day", kMidnight + kDay - 1, 1, 2, false, "RT....."},
        {"the last second of the same day", kMidnight, kDay - 1, 1, true, "R......"},
        {"the last second of the next day", kMidnight, 2 * kDay - 1, 2, false, "RT....."},
        {"a whole day skipped", kMidnight + kDay - 1, kDay + 1, 1, false, "T......"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boot(c.signAt);
        SignPage* page = open();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(tapOn(*h, page, "btnNormal"));
        UIManager::_Instance().CloseUI("SignPage");
        awayFor(c.awayFor);
        PlayerDataModel& pd = PlayerDataModel::_Instance();
        EXPECT_EQ(pd.getSignNumber(), c.number);
        EXPECT_EQ(pd.isTodaySign(), c.signedToday);
        open();
        // The pointer from the first opening is read again here: closing the page does not end its
        // object.
        EXPECT_EQ(cellMarks(*page), c.marks);
        EXPECT_EQ(page->mBtnNormal->activeSelf(), !c.signedToday);
        // Shuts this game down before the next case installs its own clock and starts another.
        h.reset();
    }
}

TEST_F(SignPageTest, TheSeventhDayDoubledPaysSixHundredOffersThreeHundredAgainAndTheStreakRestarts) {
    boot(kMidnight + 12 * 3600);
    // Yesterday was day 6 of the streak.
    PlayerStore::get().setInt("lastSignDay", static_cast<int>(kMidnight / kDay) - 1);
    PlayerStore::get().setInt("lastSignIndx", 6);
    // Coming back from the background makes the game work out its sign-in state from the values
    // just stored.
    awayFor(60);
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    ASSERT_EQ(pd.getSignNumber(), 7);
    SignPage* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(cellMarks(*page), "RRRRRRT");
    ASSERT_NE(page->todayCell(), nullptr);
    EXPECT_EQ(page->todayCell()->awardNum(), 300);
    h->screenshot("sign_day7_open");

    const int gems = pd.GetGem();
    ASSERT_TRUE(tapOn(*h, page, "btnDouble"));
    // The seventh day's 300 is doubled by the video, and the cell turns to received with the same
    // tap.
    EXPECT_EQ(pd.GetGem(), gems + 600);
    EXPECT_EQ(cellMarks(*page), "RRRRRRR");
    {
        // The big cell's received mark stands clear of its day, bonus and gem texts.
        engine::GameObject& big = page->cells().back()->gameObject();
        const testsupport::ScreenBox got = testsupport::inkBox(page->cells().back()->mLabelGot);
        for (const char* name : {"DayTitle", "Bonus", "GemNum"}) {
            engine::GameObject* o = big.Find(name);
            ASSERT_NE(o, nullptr) << name;
            EXPECT_FALSE(got.overlaps(testsupport::inkBox(o))) << name << " " << testsupport::inkBox(o) << " received " << got;
        }
        // The mark must also stay within the cell's own box.
        EXPECT_TRUE(got.inside(testsupport::screenBox(&big)));
        h->screenshot("sign_day7_received");
    }
    // The second helping is the plain award of 300, not the doubled sum.
    EXPECT_EQ(page->pendingAgainAward(), 300);
    // The offer waits until the item page reports that it has closed. Sending the message by hand
    // stands for that, and the pending award is cleared as the offer opens.
    MessageCenter::_Instance().SendMsg("UI_getItemPageClosed");
    EXPECT_EQ(page->pendingAgainAward(), 0) << "offered once";
    EXPECT_TRUE(UIManager::_Instance().isOpen("AgainRewardPage"));

    UIManager::_Instance().CloseUI("SignPage");
    awayFor(kDay);
    // The day after the seventh counts as day 1 again, although no day was missed.
    EXPECT_EQ(pd.getSignNumber(), 1);
    open();
    EXPECT_EQ(cellMarks(*page), "T......");
}

TEST_F(SignPageTest, ASecondClaimOnTheSameDayPaysNothing) {
    boot(kMidnight + 8 * 3600);
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    SignPage* page = open();
    ASSERT_NE(page, nullptr);
    const int gems = pd.GetGem();
    ASSERT_TRUE(tapOn(*h, page, "btnNormal"));
    // The first day's plain award is 50, the base for the check after the second claim.
    ASSERT_EQ(pd.GetGem(), gems + 50);
    page->doSign(true);  // a video that ends after the plain claim
    EXPECT_EQ(pd.GetGem(), gems + 50);

    // Opened again later the same day: no reward buttons, the "got" label.
    UIManager::_Instance().CloseUI("SignPage");
    // From 8:00 to 9:00 on the same UTC day, so the claim must still hold.
    awayFor(3600);
    open();
    EXPECT_FALSE(page->mBtnDouble->activeSelf());
    EXPECT_FALSE(page->mBtnNormal->activeSelf());
    EXPECT_TRUE(page->mLabelGot->activeSelf());
    EXPECT_EQ(cellMarks(*page), "R......");
}

TEST_F(SignPageTest, AFailedVideoGrantsNothingAndLeavesThePageAsItWas) {
    engine::Settings::global().set(DesktopAdsProvider::kNoFillSetting, "1");  // before the first load
    boot(kMidnight + 8 * 3600);
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    // A new player's videos pay at once, so the no-fill setting would have no effect without this.
    pd.setIsNew(0);
    SignPage* page = open();
    ASSERT_NE(page, nullptr);
    const int gems = pd.GetGem();
    ASSERT_TRUE(tapOn(*h, page, "btnDouble"));
    // Gives the failed video time to report back before the gems are compared.
    ASSERT_TRUE(h->wait(0.5f));
    EXPECT_EQ(pd.GetGem(), gems);
    // The day stays unclaimed and the button remains, so the player can try again.
    EXPECT_FALSE(pd.isTodaySign());
    EXPECT_TRUE(page->mBtnDouble->activeSelf());
    EXPECT_EQ(cellMarks(*page), "T......");
    EXPECT_TRUE(UIManager::_Instance().isOpen("SignPage"));
}

TEST_F(SignPageTest, ClosingThePageDropsTheSecondHelping) {
    boot(kMidnight + 8 * 3600);
    SignPage* page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(tapOn(*h, page, "btnNormal"));
    EXPECT_EQ(page->pendingAgainAward(), 50);
    // Closes through the page's own button handler, which drops the pending award as well as
    // closing the page.
    page->onClickClose();
    EXPECT_EQ(page->pendingAgainAward(), 0);
    EXPECT_FALSE(UIManager::_Instance().isOpen("SignPage"));
    // The message that would normally open the offer now finds nothing pending.
    MessageCenter::_Instance().SendMsg("UI_getItemPageClosed");
    EXPECT_FALSE(UIManager::_Instance().isOpen("AgainRewardPage"));
}

}  // namespace
