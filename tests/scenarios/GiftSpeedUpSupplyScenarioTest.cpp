// The reward pages as a player meets them: the daily gift used up and refilled at
// midnight, the speed-up free and for a video, a supply box opened on its page, and the
// gold supply when a gun is too dear.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "frame/pages/UIManager.h"
#include "frame/core/ZorvUtils.h"
#include "main/board/BagUI.h"
#include "main/board/FeaturesUI.h"
#include "main/rewards/GiftPage.h"
#include "main/rewards/GoldGetPage.h"
#include "main/board/GridUI.h"
#include "main/board/MainUI.h"
#include "main/rewards/SpeedUpPage.h"
#include "main/rewards/SupplyBoxOpenPage.h"
#include "player/PlayerDataModel.h"
#include "player/PlayerStore.h"
#include "support/GameHarness.h"

namespace {

using engine::BigInteger;
using engine::GameObject;

// Seconds in a day, used to round a timestamp down to midnight. 1798027200 is 20810.5 days, so the
// integer division keeps 20810, and a full day less 10 seconds then gives a start ten seconds
// before the next midnight. Reordering the division and multiplication would lose that rounding.
constexpr int64_t kDay = 86400;
// 2026-12-23 23:59:50 UTC: ten seconds before the gifts come back.
constexpr int64_t kLateEvening = 1798027200 / kDay * kDay + kDay - 10;

// Looks the bar up anew on each call and gives null when the object or its component is absent, so
// tests assert it once before reading its fields.
FeaturesUI* bar() {
    GameObject* o = GameObject::FindGlobal("FeaturesUI");
    return o ? o->GetComponent<FeaturesUI>() : nullptr;
}
std::string textOf(GameObject* o) {
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<none>";
}
std::string textOf(engine::Text* t) { return t ? t->text() : "<none>"; }
// Null counts as not shown. An expectation that something is hidden therefore also passes when the
// object does not exist.
bool shown(GameObject* o) { return o && o->activeInHierarchy(); }
GameObject* placeholderVideo() { return GameObject::FindGlobal("AdPlaceholderVideo"); }

// A tap where the player sees the object (whatever lies on top gets it).
bool tapOn(testsupport::GameHarness& h, GameObject* o) {
    // Without a rect there is nowhere to tap, so this returns false, which callers turn into a
    // failed assertion. A true result means the tap command ran, not that the object reacted to
    // it.
    if (!o || !o->rectTransform()) return false;
    // Corners are read right after a layout pass so that a page opened or changed since the last
    // frame is measured where it now stands. Corners 0 and 2 are diagonal opposites, so their
    // average is the centre.
    engine::UI::layout();
    glm::vec3 c[4];
    o->rectTransform()->GetWorldCorners(c);
    const glm::vec2 mid = (glm::vec2(c[0]) + glm::vec2(c[2])) * 0.5f;
    char cmd[64];
    // The tap command counts y from the top while the corners count it from the bottom, hence the
    // flip: on a screen 1280 high, a centre at y 300 is tapped at 980.
    std::snprintf(cmd, sizeof cmd, "tap %.0f,%.0f", mid.x, engine::UI::screenSize().y - mid.y);
    return h.run(cmd);
}
// Closes the reward pop-up with its button.
void dismissReward(testsupport::GameHarness& h) {
    // If the page was not created, the null travels through tapOn and fails the assertion. A
    // failed ASSERT here leaves this helper but not the calling test, which goes on with its next
    // line.
    UIBase* p = UIManager::_Instance().cachedPage("GetItemPage");
    ASSERT_TRUE(tapOn(h, p ? p->findChild("btnOk") : nullptr)) << h.error();
    ASSERT_TRUE(h.wait(0.4f));
}

class GiftSpeedUpSupplyScenario : public ::testing::Test {
protected:
    // The fake clock goes in before the test body builds its harness, so the game already starts
    // at the chosen time. A test that wants another hour has to set the clock before it creates
    // the harness.
    void SetUp() override { engine::Clock::setCurrent(clock); }
    void TearDown() override {
        // A failed ASSERT can leave a test while time is sped up, so the scale is put back here as
        // well as in the test bodies.
        engine::Time::setTimeScale(1);
        engine::Clock::setCurrent(nullptr);
    }
    // Googletest builds a fresh fixture for each test, so a clock moved forward in one test starts
    // from the late evening again in the next.
    std::shared_ptr<engine::FakeClock> clock = std::make_shared<engine::FakeClock>(kLateEvening);
};

TEST_F(GiftSpeedUpSupplyScenario, DailyGiftUntilNoneIsLeftThenBackAtMidnight) {
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    PlayerDataModel& player = PlayerDataModel::_Instance();
    ASSERT_EQ(player.getDailyGiftAdsLeftCount(), 5);
    ASSERT_TRUE(h.tap("GiftPackage")) << h.error();
    ASSERT_TRUE(h.wait(0.6f));
    auto* page = dynamic_cast<GiftPage*>(UIManager::_Instance().cachedPage("Gift"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(UIManager::_Instance().isOpen("Gift"));
    EXPECT_EQ(textOf(page->findChild("Award")), "x20");
    EXPECT_EQ(textOf(page->findChild("LeftCount")), "Left today: 5");
    EXPECT_TRUE(shown(page->mPanelReward));
    EXPECT_FALSE(shown(page->mPanelCountdown));
    h.screenshot("gift_open");

    // A new player's videos pay at once.
    const int gems = player.GetGem();
    // The pop-up lies over the gift page and has to be closed before the next round's tap can
    // reach the claim button. After round 3, for example, 2 gifts are left and 60 gems have been
    // added.
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(tapOn(h, page->findChild("btnGet"))) << h.error();
        ASSERT_TRUE(h.wait(0.3f));
        EXPECT_TRUE(UIManager::_Instance().isOpen("GetItemPage")) << "the reward pop-up shows the gems";
        dismissReward(h);
        EXPECT_EQ(player.getDailyGiftAdsLeftCount(), 5 - i);
        EXPECT_EQ(player.GetGem(), gems + 20 * i);
    }
    // The default of -1 tells a stored 0 apart from a key that was not saved.
    EXPECT_EQ(PlayerStore::get().getInt("dailyGiftNum", -1), 0);

    // None left: the countdown to midnight on a greyed claim button, the bar's badge gone.
    // (The game clock stands still until moved, so the countdown starts at ten seconds.)
    EXPECT_EQ(textOf(page->findChild("LeftCount")), "Left today: 0");
    EXPECT_FALSE(shown(page->mPanelReward));
    EXPECT_TRUE(shown(page->mPanelCountdown));
    EXPECT_FALSE(page->mBtnGet->GetComponent<engine::Button>()->interactable());
    EXPECT_TRUE(shown(page->findChild("BgOff")));
    EXPECT_EQ(textOf(page->mLabelBtnGet), "00:00:10");
    ASSERT_NE(bar(), nullptr);
    EXPECT_FALSE(shown(bar()->mImgDailyAlertBg));
    ASSERT_TRUE(tapOn(h, page->findChild("btnGet")));
    ASSERT_TRUE(h.wait(0.3f));
    EXPECT_EQ(player.GetGem(), gems + 100) << "a spent gift pays nothing";
    // The countdown follows the clock, one second off per second that passes.
    ASSERT_TRUE(h.run("clock +3\nwait 1.1"));
    EXPECT_EQ(textOf(page->mLabelBtnGet), "00:00:07");
    h.screenshot("gift_none_left");

    // Midnight: the day's gifts come back on the tick that reaches it.
    ASSERT_TRUE(h.run("clock +6\nwait 1.1"));
    EXPECT_EQ(textOf(page->mLabelBtnGet), "00:00:01");
    EXPECT_EQ(player.getDailyGiftAdsLeftCount(), 0) << "not before the countdown ends";
    ASSERT_TRUE(h.run("clock +1\nwait 1.1"));
    EXPECT_EQ(player.getDailyGiftAdsLeftCount(), 5);
    EXPECT_TRUE(shown(page->mPanelReward));
    EXPECT_FALSE(shown(page->mPanelCountdown));
    EXPECT_TRUE(page->mBtnGet->GetComponent<engine::Button>()->interactable());
    EXPECT_EQ(textOf(page->mLabelBtnGet), "CLAIM");
    EXPECT_TRUE(shown(bar()->mImgDailyAlertBg));
    EXPECT_EQ(textOf(bar()->labelDailyGiftNum), "5");

    ASSERT_TRUE(tapOn(h, page->findChild("btnClose")));
    ASSERT_TRUE(h.wait(0.4f));
    EXPECT_FALSE(UIManager::_Instance().isOpen("Gift"));
}

// Away from the game with the spent gift page open: the countdown shown on return is
// the time to midnight by the clock, not the game time that passed.
TEST_F(GiftSpeedUpSupplyScenario, TheGiftCountdownFollowsTheClockAcrossTimeAway) {
    // Adding 10 seconds to the late evening gives midnight exactly, and taking off 14400 puts the
    // start four hours before it, so the first label is a round 04:00:00.
    clock->set(kLateEvening + 10 - 4 * 3600);  // 20:00 UTC
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    PlayerDataModel& player = PlayerDataModel::_Instance();
    while (player.getDailyGiftAdsLeftCount() > 0) player.updateDailyGiftAdsLeft();
    ASSERT_TRUE(h.tap("GiftPackage")) << h.error();
    ASSERT_TRUE(h.wait(0.6f));
    auto* page = dynamic_cast<GiftPage*>(UIManager::_Instance().cachedPage("Gift"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(textOf(page->mLabelBtnGet), "04:00:00");
    // The wait is much shorter than the 1.1 seconds given to a tick elsewhere, so the new label
    // has to come from the return to the foreground.
    ASSERT_TRUE(h.run("background\nclock +3600\nforeground\nwait 0.3"));
    EXPECT_EQ(textOf(page->mLabelBtnGet), "03:00:00") << "refreshed on return";
    h.screenshot("gift_after_an_hour_away");
    ASSERT_TRUE(h.run("clock +60\nwait 1.1"));
    EXPECT_EQ(textOf(page->mLabelBtnGet), "02:59:00");
    // Back after midnight: the gifts are there at once.
    ASSERT_TRUE(h.run("background\nclock +" + std::to_string(3 * 3600) + "\nforeground\nwait 1.1"));
    EXPECT_EQ(player.getDailyGiftAdsLeftCount(), 5);
    EXPECT_TRUE(shown(page->mPanelReward));
    EXPECT_FALSE(page->countingDown());
}

TEST_F(GiftSpeedUpSupplyScenario, ClosingTheSpentGiftStopsItsCountdown) {
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    PlayerDataModel& player = PlayerDataModel::_Instance();
    while (player.getDailyGiftAdsLeftCount() > 0) player.updateDailyGiftAdsLeft();
    ASSERT_TRUE(h.tap("GiftPackage")) << h.error();
    ASSERT_TRUE(h.wait(0.6f));
    auto* page = dynamic_cast<GiftPage*>(UIManager::_Instance().cachedPage("Gift"));
    ASSERT_NE(page, nullptr);
    // Shows that the countdown was running, without which the check after closing would prove
    // nothing.
    EXPECT_TRUE(page->countingDown());
    ASSERT_TRUE(tapOn(h, page->findChild("Close")));
    ASSERT_TRUE(h.wait(0.3f));
    EXPECT_FALSE(UIManager::_Instance().isOpen("Gift"));
    EXPECT_FALSE(page->countingDown());
    // The clock lands 20 seconds past midnight and the wait outlasts the ten seconds that were
    // left, so a countdown still alive after closing would have refilled the gifts by now.
    ASSERT_TRUE(h.run("clock +30\nwait 12"));
    EXPECT_EQ(player.getDailyGiftAdsLeftCount(), 0) << "a closed page asks nothing at midnight";
}

TEST_F(GiftSpeedUpSupplyScenario, FirstSpeedUpIsFreeTheNextCostsAVideo) {
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    PlayerDataModel& player = PlayerDataModel::_Instance();
    player.setIsNew(0);  // videos are real from here on
    // The free offer depends on this flag still being unset. Using the free speed-up sets it,
    // which is why the second visit shows the video panel.
    ASSERT_FALSE(player.IsGuideSpeedUp());
    ASSERT_NE(bar(), nullptr);

    ASSERT_TRUE(h.tap("Accelerate")) << h.error();
    ASSERT_TRUE(h.wait(0.6f));
    auto* page = dynamic_cast<SpeedUpPage*>(UIManager::_Instance().cachedPage("SpeedUpPage"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(shown(page->mPanelFree));
    EXPECT_FALSE(shown(page->mPanelVideo));
    EXPECT_TRUE(shown(page->mImgFreeEn));
    EXPECT_FALSE(shown(page->mImgFree));
    EXPECT_FLOAT_EQ(page->mBtnSpeed->rectTransform()->sizeDelta().x, 320 * 1.3f);
    h.screenshot("speedup_free");
    ASSERT_TRUE(tapOn(h, page->mBtnSpeed));
    ASSERT_TRUE(h.wait(0.2f));
    EXPECT_EQ(placeholderVideo(), nullptr) << "the free speed-up shows no video";
    EXPECT_FALSE(UIManager::_Instance().isOpen("SpeedUpPage"));
    EXPECT_TRUE(player.IsGuideSpeedUp());
    EXPECT_EQ(player.mSpeedUpRatio, 5);
    EXPECT_EQ(bar()->mSpeedUpLeftS, 200);

    // After it ran out, the next one is for a video.
    engine::Time::setTimeScale(20);
    // 10.1 seconds at scale 20 make 202 game seconds, just past the 200 that the speed-up lasts.
    // The scale then returns to 1 so that the page and the video run at normal pace.
    ASSERT_TRUE(h.wait(10.1f));
    engine::Time::setTimeScale(1);
    ASSERT_EQ(bar()->mSpeedUpLeftS, 0);
    ASSERT_EQ(player.mSpeedUpRatio, 1);
    ASSERT_TRUE(h.tap("Accelerate")) << h.error();
    ASSERT_TRUE(h.wait(0.6f));
    // The page pointer from the first visit is still used here, because the manager keeps the page
    // cached after it closes.
    EXPECT_FALSE(shown(page->mPanelFree));
    EXPECT_TRUE(shown(page->mPanelVideo));
    h.screenshot("speedup_video");

    // Closing the video early pays nothing and leaves the page open.
    ASSERT_TRUE(tapOn(h, page->mBtnSpeed));
    ASSERT_TRUE(h.wait(1.0f));
    ASSERT_TRUE(shown(placeholderVideo()));
    ASSERT_TRUE(h.tap("AdPlaceholderVideo/Close")) << h.error();
    ASSERT_TRUE(h.wait(0.5f));
    EXPECT_EQ(bar()->mSpeedUpLeftS, 0);
    EXPECT_TRUE(UIManager::_Instance().isOpen("SpeedUpPage"));

    // Watched to the end: the speed-up runs and the page goes.
    ASSERT_TRUE(tapOn(h, page->mBtnSpeed));
    ASSERT_TRUE(h.wait(1.0f));
    ASSERT_TRUE(shown(placeholderVideo()));
    EXPECT_EQ(bar()->mSpeedUpLeftS, 0) << "nothing before the video ends";
    // Together with the second already waited this makes 5.6 seconds, enough for the video to
    // finish. Up to a second of the speed-up may have run off by then, hence at least 199 below.
    ASSERT_TRUE(h.wait(4.6f));
    EXPECT_EQ(placeholderVideo(), nullptr);
    EXPECT_EQ(player.mSpeedUpRatio, 5);
    EXPECT_GE(bar()->mSpeedUpLeftS, 199);
    EXPECT_FALSE(UIManager::_Instance().isOpen("SpeedUpPage"));
}

TEST_F(GiftSpeedUpSupplyScenario, ASupplyBoxOpensOnItsPageForAVideoAndHandsOutItsGuns) {
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    PlayerDataModel& player = PlayerDataModel::_Instance();
    player.UnlockNewFood(7);
    player.setGuideSupplybox();  // past the box's tutorial, so the box asks for its page
    // Unlocking a gun can bring up its own page, which would lie over the board and take the tap
    // meant for the supply box.
    if (UIManager::_Instance().isOpen("UnlockNewGunPage")) UIManager::_Instance().CloseUI("UnlockNewGunPage");
    MainUI* main = MainUI::instance();
    ASSERT_NE(main, nullptr);
    main->startAskSupplyBox(false);
    // Six seconds at scale 10 pass about a minute of game time for the box to be due, and the four
    // at normal speed let it arrive before it is tapped.
    engine::Time::setTimeScale(10);
    ASSERT_TRUE(h.wait(6.0f));
    engine::Time::setTimeScale(1);
    ASSERT_TRUE(h.wait(4.0f));
    ASSERT_TRUE(shown(main->mSupplyBoxBtn));
    const int inBox = main->m_supplyboxData.num();
    // Two guns are taken out below, so at least four keeps the box from running empty during the
    // test.
    ASSERT_GE(inBox, 4);
    const int supplies = player.getSupplyTimes();

    ASSERT_TRUE(h.tap("SupplyImage")) << h.error();
    ASSERT_TRUE(h.wait(0.6f));
    auto* page = dynamic_cast<SupplyBoxOpenPage*>(UIManager::_Instance().cachedPage("SupplyBoxOpenPage"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(UIManager::_Instance().isOpen("SupplyBoxOpenPage"));
    EXPECT_EQ(page->gunNumber(), inBox);
    EXPECT_EQ(textOf(page->mLabelGunNum), std::to_string(inBox) + " guns inside!");
    h.screenshot("supplybox_page");

    ASSERT_TRUE(tapOn(h, page->findChild("btnOpen")));
    ASSERT_TRUE(h.wait(1.0f));
    ASSERT_TRUE(shown(placeholderVideo()));
    // Opening waits for the end of the video: while it plays the box is still closed and the
    // supply count has not moved.
    EXPECT_FALSE(main->m_supplyboxData.isOpen);
    ASSERT_TRUE(h.wait(4.8f));
    EXPECT_EQ(placeholderVideo(), nullptr);
    EXPECT_FALSE(UIManager::_Instance().isOpen("SupplyBoxOpenPage"));
    EXPECT_TRUE(main->m_supplyboxData.isOpen);
    EXPECT_EQ(player.getSupplyTimes(), supplies + 1);

    // Each touch of the open box sends one gun to a free seat.
    ASSERT_TRUE(h.wait(0.5f));
    ASSERT_TRUE(h.tap("SupplyImage")) << h.error();
    ASSERT_TRUE(h.wait(1.0f));
    EXPECT_EQ(main->m_supplyboxData.num(), inBox - 1);
    ASSERT_TRUE(h.tap("SupplyImage")) << h.error();
    ASSERT_TRUE(h.wait(1.0f));
    EXPECT_EQ(main->m_supplyboxData.num(), inBox - 2);
}

TEST_F(GiftSpeedUpSupplyScenario, TooLittleMoneyOffersTheGoldSupplyForAVideo) {
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    PlayerDataModel& player = PlayerDataModel::_Instance();
    player.setIsNew(0);
    player.setGuideSpeedUp();  // the gold page comes after the free speed-up was used
    // Adding the negative of the current balance brings it to exactly zero whatever the player
    // started with.
    player.UpdateMoney(BigInteger(0) - player.GetMoney());
    ASSERT_EQ(player.GetMoney(), BigInteger(0));

    ASSERT_TRUE(h.tap("Buy_Button")) << h.error();
    ASSERT_TRUE(h.wait(0.6f));
    auto* page = dynamic_cast<GoldGetPage*>(UIManager::_Instance().cachedPage("GoldGetPage"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(UIManager::_Instance().isOpen("GoldGetPage"));
    BigInteger offer(0);
    ASSERT_TRUE(GoldGetPage::supplyAmount(player, offer));
    // With an offer of zero the later check that at least the offer was gained would pass without
    // a payment.
    ASSERT_GT(offer, BigInteger(0));
    EXPECT_EQ(page->amount(), offer);
    EXPECT_EQ(textOf(page->mLabelAmount), ZorvUtils::getPriceString(offer));
    h.screenshot("goldget_page");

    ASSERT_TRUE(tapOn(h, page->findChild("btnOk")));
    ASSERT_TRUE(h.wait(1.0f));
    ASSERT_TRUE(shown(placeholderVideo()));
    ASSERT_TRUE(h.wait(3.6f));
    ASSERT_TRUE(shown(placeholderVideo()));
    // The board keeps earning meanwhile: at most one cycle of every seat on top.
    const BigInteger before = player.GetMoney();
    // The balance was read 4.6 seconds into the video and this wait carries it past the end, so
    // the measured gain holds the reward and under a second of board income.
    ASSERT_TRUE(h.wait(0.8f));
    EXPECT_EQ(placeholderVideo(), nullptr);
    const BigInteger gained = player.GetMoney() - before;
    EXPECT_GE(gained, offer);
    // The board's income makes an exact match impossible, so the gain has a range: with an offer
    // of 1000 and a money speed of 10, from 1000 to 1030 passes.
    EXPECT_LE(gained - offer, player.MoneySpeed() * BigInteger(3));
    EXPECT_EQ(player.getGoldSupplyTimes(), 1);
    EXPECT_EQ(PlayerStore::get().getInt("goldSupplyTimes", -1), 1);
    EXPECT_FALSE(UIManager::_Instance().isOpen("GoldGetPage"));
    EXPECT_TRUE(UIManager::_Instance().isOpen("GetItemPage")) << "the reward pop-up shows the money";
    h.screenshot("goldget_reward");
    dismissReward(h);
    EXPECT_FALSE(UIManager::_Instance().isOpen("GetItemPage"));

    // "No, thanks" just closes.
    player.UpdateMoney(BigInteger(0) - player.GetMoney());
    ASSERT_TRUE(h.tap("Buy_Button")) << h.error();
    ASSERT_TRUE(h.wait(0.6f));
    ASSERT_TRUE(UIManager::_Instance().isOpen("GoldGetPage"));
    const BigInteger kept = player.GetMoney();
    ASSERT_TRUE(tapOn(h, page->findChild("btnClose")));
    ASSERT_TRUE(h.wait(0.3f));
    EXPECT_FALSE(UIManager::_Instance().isOpen("GoldGetPage"));
    // Money may still trickle in from the board, so the test asks for less than the offer and not
    // for an unchanged balance. The supply count staying at 1 confirms that nothing was granted.
    EXPECT_LT(player.GetMoney() - kept, offer);
    EXPECT_EQ(player.getGoldSupplyTimes(), 1);
}

}  // namespace
