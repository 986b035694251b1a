// The daily sign-in over several days of game clock, and the offline page after a long
// trip to the background, played through the whole game headless.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Clock.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/pages/UIManager.h"
#include "frame/core/ZorvUtils.h"
#include "main/rewards/Cell_sign.h"
#include "main/rewards/OfflineRewardPage.h"
#include "main/rewards/SignPage.h"
#include "player/PlayerDataModel.h"
#include "player/PlayerStore.h"
#include "support/GameHarness.h"
#include "support/PageTap.h"

namespace {

using engine::BigInteger;
using testsupport::tapOn;

// Starting at midday and moving on by whole days of 86400 s keeps the few seconds played on each
// day well away from midnight UTC, so the day changes only where a test asks for it.
constexpr int64_t kStart = 1798027200;  // 2026-12-23 12:00 UTC
constexpr int64_t kDay = 86400;
// Half a second longer than the video. Both tests split it into 2.0 s, when nothing may be paid
// yet, and the remaining 3.5 s, after which the payment has to be there.
constexpr float kVideo = 5.5f;  // the desktop placeholder video plays 5 s

class SignOfflineScenario : public ::testing::Test {
  protected:
    // SetUp runs before the test body builds its harness, and TearDown after that local harness is
    // gone, so the game lives its whole life on this clock.
    void SetUp() override { engine::Clock::setCurrent(clock); }
    void TearDown() override { engine::Clock::setCurrent(nullptr); }
    std::shared_ptr<engine::FakeClock> clock = std::make_shared<engine::FakeClock>(kStart);
};

// What each day cell shows: 'T' today's highlight, 'R' received (grey and "got"), '.' plain.
std::string cellMarks(const SignPage& page) {
    std::string s;
    for (const Cell_sign* c : page.cells()) {
        const bool today = c->mImgToday->activeSelf();
        const bool got = c->mImgGray->activeSelf() && c->mLabelGot->activeSelf();
        // A '?' means a state no cell should show: highlighted and received at once, or greyed
        // without the highlight and without its "got" label. No expected string holds a '?', so
        // such a cell fails the comparison. On the second day before claiming, the seven cells
        // read "RT.....".
        s += today && !got ? 'T' : got && !today ? 'R' : !today && !got && !c->mImgGray->activeSelf() ? '.' : '?';
    }
    return s;
}

bool buttonsOffered(const SignPage& page) {
    // The buttons are checked through their parents as well, so a hidden panel counts as not
    // offered. The label only needs its own flag to be off.
    return page.mBtnDouble->activeInHierarchy() && page.mBtnNormal->activeInHierarchy() &&
           !page.mLabelGot->activeSelf();
}

UIBase* openPage(const char* name) {
    // A closed page can stay in the cache, so being cached is no proof of being on screen. Asking
    // isOpen first gives null for a page that is merely kept.
    return UIManager::_Instance().isOpen(name) ? UIManager::_Instance().cachedPage(name) : nullptr;
}

// Closes the reward pop-up and the again-reward offer after a grant, as a player would.
void dismissRewards(testsupport::GameHarness& h) {
    EXPECT_TRUE(h.wait(0.6f));  // each page pops in first
    if (UIBase* p = openPage("GetItemPage")) {
        tapOn(h, p, "btnOk");
        EXPECT_TRUE(h.wait(0.6f));
    }
    // Looked up only after the pop-up has been closed and given time to go, so an offer that
    // appears in its wake is met too. Either page may be absent. A tap that misses shows up in the
    // two checks at the end.
    if (UIBase* p = openPage("AgainRewardPage")) {
        tapOn(h, p, "btnClose");
        EXPECT_TRUE(h.wait(0.6f));
    }
    EXPECT_FALSE(UIManager::_Instance().isOpen("GetItemPage"));
    EXPECT_FALSE(UIManager::_Instance().isOpen("AgainRewardPage"));
}

// Away for the given game time; back, the offline page (if it comes) is collected.
void comeBackAfter(testsupport::GameHarness& h, int64_t seconds) {
    // The clock jumps between background and foreground, so the game takes the jump for time away;
    // one day becomes "clock +86400". The 2.6 s leave room for the delayed offline page. A failed
    // ASSERT here leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(h.run("background\nclock +" + std::to_string(seconds) + "\nforeground\nwait 2.6"));
    if (UIBase* p = openPage("OfflineRewardPage")) {
        ASSERT_TRUE(tapOn(h, p, "btn_get"));
        dismissRewards(h);
    }
}

SignPage* openSignPage(testsupport::GameHarness& h) {
    // The cast gives null both when no page opened and when it is of another type, and callers
    // check for that. The wait lets the page finish popping in before its buttons are tapped.
    auto* page = dynamic_cast<SignPage*>(UIManager::_Instance().OpenUI("SignPage"));
    if (page) {
        EXPECT_TRUE(h.wait(0.6f));
    }
    return page;
}

// A player who is past the beginner stage sees real (placeholder) videos.
void becomeRegular() { PlayerDataModel::_Instance().setIsNew(0); }

TEST_F(SignOfflineScenario, ThreeDaysInARowBuildTheStreakAndAMissedDayStartsItAgain) {
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    becomeRegular();
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    // The running total expected, counted from whatever the player starts with. The claims add 50,
    // then 200 (day 2's 100 doubled), then 150, and 50 again once the streak has restarted.
    int gems = pd.GetGem();

    // Day 1: plain claim.
    SignPage* page = openSignPage(h);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->cells().size(), 7u);
    EXPECT_EQ(cellMarks(*page), "T......");
    EXPECT_TRUE(buttonsOffered(*page));
    h.screenshot("sign_day1_open");
    ASSERT_TRUE(tapOn(h, page, "btnNormal")) << h.error();
    gems += 50;
    EXPECT_EQ(pd.GetGem(), gems);
    EXPECT_EQ(cellMarks(*page), "R......");
    EXPECT_FALSE(page->mBtnDouble->activeSelf());
    EXPECT_FALSE(page->mBtnNormal->activeSelf());
    EXPECT_TRUE(page->mLabelGot->activeSelf());
    // The default of -1 tells a missing entry from a written one, so this proves the claim reached
    // the store and not just the page.
    EXPECT_EQ(PlayerStore::get().getInt("lastSignIndx", -1), 1);
    h.screenshot("sign_day1_taken");
    dismissRewards(h);
    ASSERT_TRUE(tapOn(h, page, "Close")) << h.error();
    EXPECT_FALSE(UIManager::_Instance().isOpen("SignPage"));

    // Day 2: doubled through the video, paid only once it has played to the end.
    comeBackAfter(h, kDay);
    // Number 2 with nothing signed today means the number names the day waiting to be claimed, not
    // the claims already made. It has moved on before the sign-in page is opened.
    EXPECT_EQ(pd.getSignNumber(), 2);
    EXPECT_FALSE(pd.isTodaySign());
    // Being the same object matters for the rest of the test, which goes on reading the marks and
    // tapping the buttons through this one pointer on the later days.
    ASSERT_EQ(openSignPage(h), page) << "the cached page comes back";
    EXPECT_EQ(cellMarks(*page), "RT.....");
    EXPECT_TRUE(buttonsOffered(*page)) << "a new day offers the reward again";
    ASSERT_TRUE(tapOn(h, page, "btnDouble")) << h.error();
    ASSERT_TRUE(h.wait(2.0f));
    EXPECT_EQ(pd.GetGem(), gems) << "nothing before the video ends";
    h.screenshot("sign_day2_video");
    ASSERT_NE(engine::GameObject::FindGlobal("AdPlaceholderVideo"), nullptr);
    ASSERT_TRUE(h.wait(kVideo - 2.0f));
    gems += 200;
    EXPECT_EQ(pd.GetGem(), gems);
    EXPECT_EQ(cellMarks(*page), "RR.....");
    dismissRewards(h);
    ASSERT_TRUE(tapOn(h, page, "Close")) << h.error();

    // Day 3.
    comeBackAfter(h, kDay);
    ASSERT_NE(openSignPage(h), nullptr);
    EXPECT_EQ(cellMarks(*page), "RRT....");
    ASSERT_TRUE(tapOn(h, page, "btnNormal")) << h.error();
    gems += 150;
    EXPECT_EQ(pd.GetGem(), gems);
    EXPECT_EQ(cellMarks(*page), "RRR....");
    EXPECT_EQ(engine::GameObject::FindGlobal("Diamond_Text")->GetComponent<engine::Text>()->text(),
              std::to_string(gems));
    h.screenshot("sign_day3_taken");
    dismissRewards(h);
    ASSERT_TRUE(tapOn(h, page, "Close")) << h.error();

    // Day 5 after skipping day 4: the streak starts again at day 1.
    comeBackAfter(h, 2 * kDay);
    EXPECT_EQ(pd.getSignNumber(), 1);
    ASSERT_NE(openSignPage(h), nullptr);
    EXPECT_EQ(cellMarks(*page), "T......");
    ASSERT_TRUE(tapOn(h, page, "btnNormal")) << h.error();
    EXPECT_EQ(pd.GetGem(), gems + 50);
    EXPECT_EQ(PlayerStore::get().getInt("lastSignIndx", -1), 1);
}

// Every money step the record reports with "DollarChange", as (key, new total - old total).
struct MoneySteps {
    std::vector<std::pair<std::string, BigInteger>> steps;
    BigInteger last;
    // The start must be the money held at that moment, or the first step is wrong by the
    // difference. The listener keeps a pointer to this object, so it must not be copied or moved
    // while listening.
    explicit MoneySteps(BigInteger start) : last(std::move(start)) {
        MessageCenter::_Instance().AddListener(
            "DollarChange", MsgHandler::slot(this, "steps", [this](const KeyAndValue* kv) {
                const BigInteger* total = kv ? kv->get<BigInteger>() : nullptr;
                if (!total) return;
                // The step is taken before last moves on: with last at 100 and a reported total of
                // 150, the step is 50 and last becomes 150. A message without a key is stored
                // under an empty one and so counts as a grant.
                steps.emplace_back(kv->key.value_or(""), *total - last);
                last = *total;
            }));
    }
    // The listener has to go before the object does, or the next money message would call into a
    // dead one. It is named by the same owner and "steps" as when added; the empty lambda only
    // fills the handler's place.
    ~MoneySteps() { MessageCenter::_Instance().RemoveListener("DollarChange", MsgHandler::slot(this, "steps", [](const KeyAndValue*) {})); }
    // The steps that did not come from the board's own earning.
    std::vector<BigInteger> grants() const {
        std::vector<BigInteger> out;
        for (const auto& [key, step] : steps)
            if (key != "dollar") out.push_back(step);
        return out;
    }
};

TEST_F(SignOfflineScenario, ThreeHoursAwayShowTwoHoursOfIncomeAndTheVideoDoublesIt) {
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    becomeRegular();
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    ASSERT_TRUE(h.wait(1.0f));
    const BigInteger speed = pd.MoneySpeed();
    // With no income every expected amount would be zero, and the comparisons below would prove
    // nothing.
    ASSERT_GT(speed, BigInteger(0));
    const BigInteger capped = speed * BigInteger(7200);

    MoneySteps money(pd.GetMoney());
    ASSERT_TRUE(h.run("background\nclock +10800\nforeground"));
    // Checked with no wait after the return: the money is paid on coming to the foreground, before
    // the page is there. At a speed of 5 the grant is 36000, where the full three hours would have
    // given 54000.
    EXPECT_EQ(money.grants(), std::vector<BigInteger>{capped}) << "the main screen pays 7200 s, not 10800 s";
    ASSERT_TRUE(h.wait(2.6f));  // the page follows after the main screen's short delay
    ASSERT_TRUE(UIManager::_Instance().isOpen("OfflineRewardPage"));
    auto* page = dynamic_cast<OfflineRewardPage*>(UIManager::_Instance().cachedPage("OfflineRewardPage"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->amount(), capped);
    EXPECT_EQ(page->mLabelMoney->text(), "+" + ZorvUtils::getPriceString(capped));
    // The placeholder must have been filled in, and a 2 in the text agrees with the two-hour
    // limit.
    EXPECT_EQ(page->mLabelTip->text().find("{0}"), std::string::npos);
    EXPECT_NE(page->mLabelTip->text().find('2'), std::string::npos);
    h.screenshot("offline_page_three_hours");

    ASSERT_TRUE(tapOn(h, page, "btnOk")) << h.error();
    ASSERT_TRUE(h.wait(2.0f));
    EXPECT_EQ(money.grants().size(), 1u) << "nothing before the video ends";
    EXPECT_TRUE(UIManager::_Instance().isOpen("OfflineRewardPage"));
    ASSERT_TRUE(h.wait(kVideo - 2.0f));
    // The video adds the same amount once more on top of what was already paid, so the page's
    // button must not pay the first share again.
    EXPECT_EQ(money.grants(), (std::vector<BigInteger>{capped, capped})) << "twice the amount in all";
    EXPECT_FALSE(UIManager::_Instance().isOpen("OfflineRewardPage"));
    EXPECT_EQ(PlayerStore::get().getString("moneyStr"), pd.GetMoney().toString());
    EXPECT_TRUE(UIManager::_Instance().isOpen("GetItemPage")) << "the reward pop-up shows the doubled money";
}

TEST_F(SignOfflineScenario, CollectingWithoutTheVideoKeepsWhatTheMainScreenPaid) {
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    becomeRegular();
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    const BigInteger speed = pd.MoneySpeed();
    MoneySteps money(pd.GetMoney());
    ASSERT_TRUE(h.run("background\nclock +1200\nforeground\nwait 2.6"));
    ASSERT_TRUE(UIManager::_Instance().isOpen("OfflineRewardPage"));
    ASSERT_TRUE(tapOn(h, UIManager::_Instance().cachedPage("OfflineRewardPage"), "btn_get")) << h.error();
    EXPECT_FALSE(UIManager::_Instance().isOpen("OfflineRewardPage"));
    ASSERT_TRUE(h.wait(1.0f));
    // 1200 s is under the 7200 s limit, so the whole trip is paid. A single grant also shows that
    // btn_get only closes the page and adds no money itself.
    EXPECT_EQ(money.grants(), std::vector<BigInteger>{speed * BigInteger(1200)});

    // Opened again at once: nothing new is waiting, so it shows +0.
    auto* page = dynamic_cast<OfflineRewardPage*>(UIManager::_Instance().OpenUI("OfflineRewardPage"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->mLabelMoney->text(), "+0");
    EXPECT_EQ(page->amount(), BigInteger(0));
}

TEST_F(SignOfflineScenario, AShortTripAwayPaysButOpensNoPage) {
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    becomeRegular();
    // The wait is as long as in the tests where the page does come, so its absence is not just a
    // matter of looking too early. A trip of 300 s stays below the page's threshold, while 1200 s
    // reaches it.
    ASSERT_TRUE(h.run("background\nclock +300\nforeground\nwait 2.6"));
    EXPECT_FALSE(UIManager::_Instance().isOpen("OfflineRewardPage"));
}

}  // namespace
