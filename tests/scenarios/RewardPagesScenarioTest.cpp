// The reward pop-up, the claim-again page and the energy page as a player meets them:
// what they show, what a watched, a closed and a skipped video pay, and how they close.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/AnalyticsProvider.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Text.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/pages/MaskManager.h"
#include "frame/messages/MessageCenter.h"
#include "frame/pages/UIHelper.h"
#include "frame/pages/UIManager.h"
#include "frame/core/ZorvUtils.h"
#include "guide/GuideMnger.h"
#include "main/rewards/AgainRewardPage.h"
#include "main/rewards/GetItemPage.h"
#include "player/PlayerDataModel.h"
#include "services/DesktopAdsProvider.h"
#include "services/ZorvStatistics.h"
#include "frame/LogCapture.h"
#include "support/GameHarness.h"
#include "main/rewards/RewardHelper.h"

namespace {

using engine::BigInteger;
using engine::GameObject;

// Messages of the given names, in the order they arrive, while the inbox lives.
struct Inbox {
    // Arrival order is kept, so a test can compare the whole vector and thereby also rule out
    // repeated or unexpected messages among the names it listens for.
    std::vector<std::string> got;
    // The handlers capture this inbox by pointer. Tying them to this lifetime ends them with the
    // inbox, so a message sent later does not reach a destroyed object.
    engine::Lifetime alive;
    // The name pointers are kept by the handlers, so pass string literals or other strings that
    // outlive the inbox.
    explicit Inbox(std::initializer_list<const char*> names) {
        for (const char* n : names)
            MessageCenter::_Instance().AddListener(
                n, MsgHandler::slot(this, n, [this, n](const KeyAndValue*) { got.emplace_back(n); }).tiedTo(alive.weak()));
    }
    int count(const std::string& n) const { return int(std::count(got.begin(), got.end(), n)); }
};

// The video events of the analytics stream.
struct VideoEvents : engine::AnalyticsProvider {
    std::vector<std::string> lines;
    // Events with other names are dropped, so the line counts in the tests cover video events
    // alone. The properties are kept as dumped text and searched by substring.
    void logEvent(const std::string& name, const Properties& p) override {
        if (name == "video") lines.push_back(p.dump());
    }
    void setUserProperty(const std::string&, const Properties&) override {}
    void setUserPropertyOnce(const std::string&, const Properties&) override {}
    void addUserProperty(const std::string&, double) override {}
};

GameObject* find(const std::string& path) { return GameObject::FindGlobal(path); }
// A missing object counts as not shown, and so does one whose parent is inactive. Where a test
// needs to know that an object is really gone, it checks find() for null instead.
bool shown(const std::string& path) {
    GameObject* o = find(path);
    return o && o->activeInHierarchy();
}
// A missing object or one without a Text gives a marker that matches no expected label, so the
// comparison fails with a readable message instead of a null access.
std::string text(const std::string& path) {
    GameObject* o = find(path);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<none>";
}
PlayerDataModel& player() { return PlayerDataModel::_Instance(); }

// Fixture with a running game. The harness is a member, so googletest builds a new one for each
// test, and a failed start in SetUp keeps the test body from running.
class RewardPages : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h.started()) << h.error(); }
    // A player past the first minutes, who is shown real videos.
    void veteran() { player().setIsNew(0); }
    testsupport::GameHarness h;
};

// Runs the pop-up once per case in the same game, so the second and third openings also check that
// icons and text from the case before do not linger.
TEST_F(RewardPages, SingleRewardShowsTheAmountWithItsIconAndEitherButtonClosesIt) {
    struct Case {
        ITEMType type;
        BigInteger num;
        const char* button;
        const char* burst;
        std::string shownText;
    };
    // The large amount is expected in the game's short price form, while 30 and 250 appear as
    // plain digits. Both buttons and both reward types are covered between the three cases.
    const Case cases[] = {
        {ITEMType::ITEM_GEM, BigInteger(30), "btnOk", "UI_show_gemAction", "30"},
        {ITEMType::ITEM_GOLD, BigInteger(1234567), "Close", "UI_show_dollarAction",
         ZorvUtils::getPriceString(BigInteger(1234567))},
        {ITEMType::ITEM_GOLD, BigInteger(250), "btnOk", "UI_show_dollarAction", "250"},
    };
    for (const Case& c : cases) {
        // A new inbox per case, made before the page opens, so each burst is counted from zero.
        Inbox inbox{"UI_show_gemAction", "UI_show_dollarAction", "UI_getItemPageClosed"};
        const int gemsBefore = player().GetGem();
        RewardHelper::showGetItemPage(c.type, c.num);
        ASSERT_TRUE(UIManager::_Instance().isOpen("GetItemPage"));
        ASSERT_TRUE(h.wait(0.6f));
        const bool gem = c.type == ITEMType::ITEM_GEM;
        EXPECT_TRUE(shown("GetItemPage/Panel/SingleGroup"));
        EXPECT_FALSE(shown("GetItemPage/Panel/DoubleGroup"));
        EXPECT_EQ(shown("GetItemPage/Panel/SingleGroup/GemIcon"), gem);
        EXPECT_EQ(shown("GetItemPage/Panel/SingleGroup/MoneyIcon"), !gem);
        EXPECT_EQ(text("GetItemPage/Panel/SingleGroup/Num"), c.shownText);
        // Comparing the whole vector checks three things at once: the right burst was sent, it was
        // sent once, and no closing message came before the tap.
        EXPECT_EQ(inbox.got, std::vector<std::string>{c.burst});
        // Fetched while the page is open and kept, because the same mask object is checked again
        // after the page has closed.
        GameObject* mask = MaskManager::_Instance().maskOf("GetItemPage");
        ASSERT_NE(mask, nullptr);
        EXPECT_TRUE(mask->activeSelf());
        if (c.num == BigInteger(1234567)) h.screenshot("reward_get_item_money");
        if (gem) h.screenshot("reward_get_item_gems");

        ASSERT_TRUE(h.tap(std::string("GetItemPage/Panel/") + c.button)) << h.error();
        ASSERT_TRUE(h.wait(0.5f));
        EXPECT_FALSE(UIManager::_Instance().isOpen("GetItemPage"));
        EXPECT_FALSE(shown("GetItemPage"));
        EXPECT_EQ(inbox.count("UI_getItemPageClosed"), 1);
        EXPECT_FALSE(mask->activeSelf()) << "the mask fades out with the page";
        // The pop-up only shows what the caller paid (money keeps ticking from the board).
        EXPECT_EQ(player().GetGem(), gemsBefore);
    }
}

// Opens the combined layout first and a single reward second on the same page, so the switch
// between the two groups is tested in the direction opposite to a first opening.
TEST_F(RewardPages, CombinedRewardShowsGemsAndMoneyOnTwoLinesAndBothBursts) {
    Inbox inbox{"UI_show_gemAction", "UI_show_dollarAction", "UI_getItemPageClosed"};
    RewardHelper::showGetItemPageDouble(12, BigInteger(98765432));
    ASSERT_TRUE(h.wait(0.6f));
    EXPECT_TRUE(shown("GetItemPage/Panel/DoubleGroup"));
    EXPECT_FALSE(shown("GetItemPage/Panel/SingleGroup"));
    EXPECT_EQ(text("GetItemPage/Panel/DoubleGroup/GemLine/GemNum"), "12");
    EXPECT_EQ(text("GetItemPage/Panel/DoubleGroup/MoneyLine/MoneyNum"), ZorvUtils::getPriceString(BigInteger(98765432)));
    EXPECT_EQ(inbox.count("UI_show_gemAction"), 1);
    EXPECT_EQ(inbox.count("UI_show_dollarAction"), 1);
    h.screenshot("reward_get_item_double");

    // Reused from the cache for a single reward: the two-line group goes away again.
    ASSERT_TRUE(h.tap("GetItemPage/Panel/Close")) << h.error();
    ASSERT_TRUE(h.wait(0.5f));
    RewardHelper::showGetItemPage(ITEMType::ITEM_GEM, BigInteger(5));
    ASSERT_TRUE(h.wait(0.6f));
    EXPECT_FALSE(shown("GetItemPage/Panel/DoubleGroup"));
    EXPECT_EQ(text("GetItemPage/Panel/SingleGroup/Num"), "5");
}

TEST_F(RewardPages, ClosingTheRewardEndsTheRewardStepOfTheTutorial) {
    GuideMnger& guide = GuideMnger::_Instance();
    // The guide is a shared instance, so the step found here is put back at the end of the test.
    const GUIDE_STEP before = guide.Step();
    guide.setStep(GUIDE_STEP::NEW_SHOOT_REWARD);
    RewardHelper::showGetItemPage(ITEMType::ITEM_GOLD, BigInteger(100));
    ASSERT_TRUE(h.wait(0.6f));
    ASSERT_TRUE(h.tap("GetItemPage/Panel/btnOk")) << h.error();
    // Checked right after the tap, with no wait: the step moves on with the tap itself and not
    // when the page has finished closing.
    EXPECT_EQ(guide.Step(), GUIDE_STEP::NEW_DONE2);
    guide.setStep(before);
}

// Opens the page twice and compares the button's width. One widening gives 300 * 1.2 = 360;
// applying the factor again on the second opening would give 432.
TEST_F(RewardPages, TheClaimButtonIsWidenedOnceForTheEnglishLabel) {
    RewardHelper::showGetItemPage(ITEMType::ITEM_GEM, BigInteger(1));
    // The page object is taken from the cache and used again after the second opening, which
    // relies on closing to keep the page and not destroy it.
    auto* page = dynamic_cast<GetItemPage*>(UIManager::_Instance().cachedPage("GetItemPage"));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->mBtnAgain, nullptr);
    const float width = page->mBtnAgain->rectTransform()->sizeDelta().x;
    EXPECT_FLOAT_EQ(width, 300.0f * 1.2f);
    ASSERT_TRUE(h.tap("GetItemPage/Panel/btnOk")) << h.error();
    RewardHelper::showGetItemPage(ITEMType::ITEM_GEM, BigInteger(2));
    EXPECT_FLOAT_EQ(page->mBtnAgain->rectTransform()->sizeDelta().x, width);
}

// Follows a claim through to the payout: offer, video, gems, pop-up. The gems are read during the
// video and again after it, so paying too early and not paying at all are told apart.
TEST_F(RewardPages, ClaimAgainPaysTheGemsAfterAWatchedVideoAndShowsThePopUp) {
    veteran();
    auto events = std::make_shared<VideoEvents>();
    // Installed before the tap, since the first event is sent when the video is tried, well before
    // it ends.
    ZorvStatistics::setProvider(events);
    const int gems = player().GetGem();
    RewardHelper::showAgainAward(25, "signAgain");
    ASSERT_TRUE(h.wait(0.6f));
    EXPECT_EQ(text("AgainRewardPage/Panel/AwardLine/Award"), "+25");
    h.screenshot("reward_again_offer");

    ASSERT_TRUE(h.tap("AgainRewardPage/Panel/btnOk")) << h.error();
    ASSERT_TRUE(h.wait(1.0f));
    EXPECT_TRUE(shown("AdPlaceholderVideo"));
    EXPECT_EQ(player().GetGem(), gems);  // nothing before the video ends
    // One second has already gone by since the tap, so waiting the full length again goes about a
    // second past the end of the video.
    ASSERT_TRUE(h.wait(DesktopAdsProvider::kVideoSeconds));
    EXPECT_EQ(find("AdPlaceholderVideo"), nullptr);
    EXPECT_EQ(player().GetGem(), gems + 25);
    EXPECT_FALSE(UIManager::_Instance().isOpen("AgainRewardPage"));
    ASSERT_TRUE(UIManager::_Instance().isOpen("GetItemPage"));
    ASSERT_TRUE(h.wait(0.6f));
    EXPECT_EQ(text("GetItemPage/Panel/SingleGroup/Num"), "25");
    EXPECT_TRUE(shown("GetItemPage/Panel/SingleGroup/GemIcon"));
    h.screenshot("reward_again_paid");
    // Tried, then completed, both under the page's watch point.
    ASSERT_EQ(events->lines.size(), 2u);
    EXPECT_NE(events->lines[0].find("\"videostep\":0"), std::string::npos);
    EXPECT_NE(events->lines[1].find("\"videostep\":1"), std::string::npos);
    for (const std::string& l : events->lines) EXPECT_NE(l.find("signAgain"), std::string::npos) << l;
    // Detaches the recorder so that later events no longer go to this test's object.
    ZorvStatistics::setProvider(nullptr);
}

// The video is closed about two seconds in. The wait that follows is as long as a whole video, so
// a payout still running on the video's own timer would be caught by the gem check.
TEST_F(RewardPages, ClaimAgainWithTheVideoClosedEarlyPaysNothingAndStaysOpen) {
    veteran();
    const int gems = player().GetGem();
    RewardHelper::showAgainAward(25, "newGunAgain");
    ASSERT_TRUE(h.wait(0.6f));
    ASSERT_TRUE(h.tap("AgainRewardPage/Panel/btnOk")) << h.error();
    ASSERT_TRUE(h.wait(2.0f));
    ASSERT_TRUE(h.tap("AdPlaceholderVideo/Close")) << h.error();
    ASSERT_TRUE(h.wait(DesktopAdsProvider::kVideoSeconds));
    EXPECT_EQ(player().GetGem(), gems);
    EXPECT_TRUE(UIManager::_Instance().isOpen("AgainRewardPage"));
    EXPECT_FALSE(UIManager::_Instance().isOpen("GetItemPage"));

    // "No, thanks" leaves without paying.
    ASSERT_TRUE(h.tap("AgainRewardPage/Panel/btnClose")) << h.error();
    ASSERT_TRUE(h.wait(0.5f));
    EXPECT_FALSE(UIManager::_Instance().isOpen("AgainRewardPage"));
    EXPECT_EQ(player().GetGem(), gems);
}

// No frames are waited for between the tap and the checks, so the gems and the pop-up have to come
// from the tap itself. The veteran() call is left out on purpose: a new player is the case under
// test.
TEST_F(RewardPages, ClaimAgainForANewPlayerPaysAtOnceWithoutAVideo) {
    ASSERT_TRUE(player().IsNew());
    const int gems = player().GetGem();
    RewardHelper::showAgainAward(15, "");
    auto* page = dynamic_cast<AgainRewardPage*>(UIManager::_Instance().cachedPage("AgainRewardPage"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->watchPoint(), "unknow");
    ASSERT_TRUE(h.wait(0.6f));
    ASSERT_TRUE(h.tap("AgainRewardPage/Panel/btnOk")) << h.error();
    EXPECT_EQ(find("AdPlaceholderVideo"), nullptr);
    EXPECT_EQ(player().GetGem(), gems + 15);
    EXPECT_TRUE(UIManager::_Instance().isOpen("GetItemPage"));
}

// With an amount of zero the page still closes, but the reward pop-up must not open, as there is
// nothing to show.
TEST_F(RewardPages, ClaimAgainForNoGemsClosesAfterTheVideoWithoutPaying) {
    veteran();
    const int gems = player().GetGem();
    RewardHelper::showAgainAward(0, "signAgain");
    ASSERT_TRUE(h.wait(0.6f));
    ASSERT_TRUE(h.tap("AgainRewardPage/Panel/btnOk")) << h.error();
    ASSERT_TRUE(h.wait(DesktopAdsProvider::kVideoSeconds + 0.5f));
    EXPECT_FALSE(UIManager::_Instance().isOpen("AgainRewardPage"));
    EXPECT_FALSE(UIManager::_Instance().isOpen("GetItemPage"));
    EXPECT_EQ(player().GetGem(), gems);
}

// Adds the opening of the energy page to the reward fixture. The page goes under PopUI without a
// mask. A fatal check inside open() leaves that helper alone, and the test body carries on.
class EnergyPage : public RewardPages {
protected:
    void open() {
        GameObject* parent = find("PopUI");
        ASSERT_NE(parent, nullptr);
        ASSERT_NE(UIManager::_Instance().OpenUIWithoutMask("EnergyGetPage", parent), nullptr);
        ASSERT_TRUE(h.wait(0.6f));
    }
};

// Checks the energy on both sides of the video's end: still 2 one second in, then 3.
TEST_F(EnergyPage, AWatchedVideoGivesOnePointAndLiftsTheLevelDimming) {
    veteran();
    // Set before the inbox exists, so a message caused by this preparation is not mistaken for the
    // reward.
    player().setEnergy(2);
    Inbox inbox{"UI_level_removeMask", "energyChanged"};
    open();
    h.screenshot("reward_energy");
    ASSERT_TRUE(h.tap("EnergyGetPage/Panel/btnOk")) << h.error();
    ASSERT_TRUE(h.wait(1.0f));
    EXPECT_EQ(player().Energy(), 2);
    ASSERT_TRUE(h.wait(DesktopAdsProvider::kVideoSeconds));
    EXPECT_EQ(player().Energy(), 3);
    // The order matters here: the point is announced first, and the request to lift the dimming
    // follows it.
    EXPECT_EQ(inbox.got, (std::vector<std::string>{"energyChanged", "UI_level_removeMask"}));
    ASSERT_TRUE(h.wait(0.5f));
    EXPECT_FALSE(UIManager::_Instance().isOpen("EnergyGetPage"));
    EXPECT_FALSE(shown("EnergyGetPage"));
}

// Goes through both ways out without a reward in one page visit. A video closed early sends no
// request to lift the dimming and keeps the page open; the page's own Close button does send it,
// though the energy stays at 1.
TEST_F(EnergyPage, CloseOrAClosedVideoGivesNoEnergy) {
    veteran();
    player().setEnergy(1);
    Inbox inbox{"UI_level_removeMask"};
    open();
    // The video closed early: nothing, and the page stays for another try.
    ASSERT_TRUE(h.tap("EnergyGetPage/Panel/btnOk")) << h.error();
    ASSERT_TRUE(h.wait(1.0f));
    ASSERT_TRUE(h.tap("AdPlaceholderVideo/Close")) << h.error();
    ASSERT_TRUE(h.wait(0.5f));
    EXPECT_EQ(player().Energy(), 1);
    EXPECT_TRUE(UIManager::_Instance().isOpen("EnergyGetPage"));
    EXPECT_TRUE(inbox.got.empty());

    ASSERT_TRUE(h.tap("EnergyGetPage/Panel/Close")) << h.error();
    ASSERT_TRUE(h.wait(0.5f));
    EXPECT_EQ(player().Energy(), 1);
    EXPECT_FALSE(UIManager::_Instance().isOpen("EnergyGetPage"));
    EXPECT_EQ(inbox.got, std::vector<std::string>{"UI_level_removeMask"});
}

// A plain TEST and not the fixture, because the fixture's harness would boot the game before the
// no-fill setting could be made. The inner block ends the game before the setting is put back.
TEST(EnergyPageNoVideo, NoVideoToShowMeansAToastTheErrorReportedAndNoEnergy) {
    engine::Settings::global().set(DesktopAdsProvider::kNoFillSetting, "1");
    {
        testsupport::GameHarness h;
        ASSERT_TRUE(h.started()) << h.error();
        // A new player is paid without a video, so the missing video would not be noticed.
        player().setIsNew(0);
        player().setEnergy(1);
        auto events = std::make_shared<VideoEvents>();
        ZorvStatistics::setProvider(events);
        ASSERT_NE(UIManager::_Instance().OpenUIWithoutMask("EnergyGetPage", find("PopUI")), nullptr);
        ASSERT_TRUE(h.wait(0.6f));
        // Started just before the tap, so the line looked for cannot come from the boot.
        LogCapture log;
        ASSERT_TRUE(h.tap("EnergyGetPage/Panel/btnOk")) << h.error();
        ASSERT_TRUE(h.wait(0.5f));
        EXPECT_EQ(find("AdPlaceholderVideo"), nullptr);
        EXPECT_TRUE(log.contains("[PlatformAd] getRewardVideo"));
        EXPECT_EQ(player().Energy(), 1);
        EXPECT_TRUE(UIManager::_Instance().isOpen("EnergyGetPage"));
        // The attempt is recorded first and the error second; the page stays open and no energy is
        // given.
        ASSERT_EQ(events->lines.size(), 2u);
        EXPECT_NE(events->lines[1].find("errorNoAd"), std::string::npos) << events->lines[1];
        ZorvStatistics::setProvider(nullptr);
    }
    engine::Settings::global().set(DesktopAdsProvider::kNoFillSetting, "");
}

}  // namespace
