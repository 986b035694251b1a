// The idle loop played through the whole game, headless: buying, merging, swapping,
// moving, selling, earning, supply boxes and a second start from the same store.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/TableManager.h"
#include "engine/core/GameObject.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "frame/core/ZorvUtils.h"
#include "main/board/BagUI.h"
#include "main/board/GridUI.h"
#include "main/board/MainUI.h"
#include "main/board/UICurrencyCollect.h"
#include "frame/messages/MessageCenter.h"
#include "player/PlayerDataModel.h"
#include "config/WeaponModel.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"
#include "support/ScreenQueries.h"

namespace {

using namespace screenquery;

using engine::BigInteger;
using engine::GameObject;

BigInteger money() { return PlayerDataModel::_Instance().GetMoney(); }
// What one 3 s cycle of every seat adds.
BigInteger cycleIncome() {
    BigInteger sum(0);
    for (GridUI* g : board()->gridGroup) {
        if (g->getWeaponId() == 0) continue;
        BigInteger one = ZorvUtils::bigMutiply(g->weaponModel->income, 3.0f);
        sum = sum + (g->isDoubleSeat() ? one * BigInteger(2) : one);
    }
    return sum;
}

// A merge into a new level opens the new-gun page; closing it lets the board go on,
// which puts the best gun on the big seat while that is empty.
void closeUnlockPage(testsupport::GameHarness& h) {
    ASSERT_TRUE(h.wait(4.5f)) << h.error();  // the merge and the reveal
    ASSERT_TRUE(h.tap("UnlockNewGunPage/TopBar/Close")) << h.error();
    ASSERT_TRUE(h.wait(0.5f)) << h.error();
    if (GameObject* ad = GameObject::FindGlobal("AdPlaceholderInterstitial")) {
        ASSERT_TRUE(ad->activeInHierarchy());
        ASSERT_TRUE(h.tap("AdPlaceholderInterstitial/Close")) << h.error();
        ASSERT_TRUE(h.wait(0.5f)) << h.error();
    }
}

TEST(MainScreenScenario, FreshStartShowsStartingMoneyAndTheFirstGun) {
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(money(), BigInteger(120000));
    EXPECT_EQ(label("Dollar_Text"), "120.0k");
    const std::vector<int> ids = seats();
    ASSERT_EQ(ids.size(), 13u);
    EXPECT_EQ(ids[0], 1);
    for (int i = 1; i < 12; ++i) EXPECT_EQ(ids[std::size_t(i)], 0) << "seat " << i;
    EXPECT_EQ(label("BuyLevel"), "LV.1");
    h.screenshot("main_fresh_start");
}

TEST(MainScreenScenario, BuyingTwiceAndMergingGivesLevelTwoAndMoreIncome) {
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    const BigInteger before = money();
    const BigInteger price = pd.ui_currentLevelMoney;
    const BigInteger speedAtStart = pd.MoneySpeed();
    ASSERT_TRUE(h.tap("Buy_Button")) << h.error();
    ASSERT_TRUE(h.tap("Buy_Button")) << h.error();
    std::vector<int> ids = seats();
    EXPECT_EQ(ids[1], 1);
    EXPECT_EQ(ids[2], 1);
    EXPECT_LT(money(), before - price + BigInteger(1000));  // charged (earnings aside)
    const BigInteger speedBefore = pd.MoneySpeed();
    h.screenshot("main_bought_two");

    ASSERT_TRUE(h.drag(seat(1), seat(2))) << h.error();
    ASSERT_TRUE(h.wait(0.5f));
    h.frames(5);
    ids = seats();
    EXPECT_EQ(ids[1], 0);
    EXPECT_EQ(ids[2], 2);
    EXPECT_EQ(pd.getMaxUnlock(), 2);
    // Each level earns twice the one below: the merged gun earns what the two did.
    EXPECT_GT(speedBefore, speedAtStart);
    EXPECT_EQ(pd.MoneySpeed(), speedBefore);
    EXPECT_EQ(label("IncomeSpeed"), ZorvUtils::getPriceString(pd.MoneySpeed()) + "/s");
    const std::vector<int> stored = pd.getGunList();
    ASSERT_GE(stored.size(), 3u);
    EXPECT_EQ(stored[1], 0);
    EXPECT_EQ(stored[2], 2);
    EXPECT_NE(pd.store().getString("gunList", "").find('2'), std::string::npos);
    h.screenshot("main_merged");
}

TEST(MainScreenScenario, SwapMoveAndSellOnTheRecycler) {
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(h.tap("Buy_Button")) << h.error();
    ASSERT_EQ(seats()[6], 1);                       // seats 0..6 hold gun 1
    ASSERT_TRUE(h.drag(seat(1), seat(2))) << h.error();
    ASSERT_TRUE(h.wait(0.5f));
    closeUnlockPage(h);
    ASSERT_EQ(seats()[12], 2) << "the new gun went to the big seat";
    ASSERT_TRUE(h.drag("DoubleSeat", seat(2))) << h.error();
    ASSERT_TRUE(h.wait(0.5f));  // seat 2: gun 2
    ASSERT_EQ(seats()[2], 2);
    ASSERT_TRUE(h.drag(seat(2), seat(3))) << h.error();
    ASSERT_TRUE(h.wait(0.5f));  // swap with gun 1
    std::vector<int> ids = seats();
    EXPECT_EQ(ids[2], 1);
    EXPECT_EQ(ids[3], 2);
    ASSERT_TRUE(h.drag(seat(3), seat(11))) << h.error();
    ASSERT_TRUE(h.wait(0.5f));  // move to an empty seat
    ids = seats();
    EXPECT_EQ(ids[3], 0);
    EXPECT_EQ(ids[11], 2);

    // Six guns on the board: one can be sold for a hundredth of its price.
    const BigInteger value = TableManager::GetWeaponV2(2)->price / BigInteger(100);
    const BigInteger before = money();
    ASSERT_TRUE(h.drag(seat(11), "Recycle", 0.05f)) << h.error();
    ASSERT_TRUE(h.wait(0.5f));
    ids = seats();
    EXPECT_EQ(ids[11], 0);
    EXPECT_GE(money(), before + value);
    // Five left: the next sale is refused and the gun stays.
    ASSERT_TRUE(h.drag(seat(0), "Recycle", 0.05f)) << h.error();
    ASSERT_TRUE(h.wait(0.5f));
    EXPECT_EQ(seats()[0], 1);
}

TEST(MainScreenScenario, ThirtySecondsAddTenCyclesOfEverySeat) {
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    ASSERT_TRUE(h.tap("Buy_Button")) << h.error();
    ASSERT_TRUE(h.wait(5)) << h.error();  // every staggered cycle has started
    const BigInteger expected = cycleIncome() * BigInteger(10);
    const BigInteger before = money();
    ASSERT_TRUE(h.wait(30)) << h.error();
    EXPECT_EQ(money() - before, expected);
    EXPECT_EQ(label("Dollar_Text"), ZorvUtils::getPriceString(money()));
}

TEST(MainScreenScenario, SupplyBoxArrivesOnItsTimerAndItsGunsFlyToFreeSeats) {
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    PlayerDataModel::_Instance().UnlockNewFood(7);
    closeUnlockPage(h);  // gun 1 moves from seat 0 to the big seat
    MainUI* page = MainUI::instance();
    ASSERT_NE(page, nullptr);
    page->startAskSupplyBox(false);
    // A minute of waiting at ten times speed (the box needs no exact step).
    engine::Time::setTimeScale(10);
    ASSERT_TRUE(h.wait(5.9f)) << h.error();
    engine::Time::setTimeScale(1);
    EXPECT_FALSE(page->mSupplyBoxBtn->activeSelf());
    ASSERT_TRUE(h.wait(1.5f)) << h.error();  // the plane warning
    EXPECT_TRUE(page->mSupplyWarn->activeSelf());
    ASSERT_TRUE(h.wait(2.5f)) << h.error();  // the drop
    ASSERT_TRUE(page->mSupplyBoxBtn->activeSelf());
    const int inBox = page->m_supplyboxData.num();
    EXPECT_GE(inBox, 4);
    h.screenshot("main_supply_box");
    // A new player is shown the box open at once; each touch sends one gun.
    std::vector<int> ids = seats();
    const int free = int(std::count(ids.begin(), ids.begin() + 12, 0));
    ASSERT_TRUE(h.tap("SupplyImage")) << h.error();
    ASSERT_TRUE(h.wait(0.5f)) << h.error();
    EXPECT_EQ(page->m_supplyboxData.num(), inBox - 1);
    ids = seats();
    EXPECT_EQ(int(std::count(ids.begin(), ids.begin() + 12, 0)), free - 1);
    EXPECT_NE(seats()[0], 0);  // the first free seat
    EXPECT_EQ(PlayerDataModel::_Instance().getGunList()[0], seats()[0]);
}

TEST(MainScreenScenario, ASecondStartRestoresBoardMoneyAndDoubleSeat) {
    testsupport::TempDir dir("mainscreen-restart");
    std::vector<int> board1;
    BigInteger money1;
    int double1 = 0;
    {
        testsupport::GameHarness::Options o;
        o.dataDir = dir.str();
        testsupport::GameHarness h(o);
        ASSERT_TRUE(h.started()) << h.error();
        ASSERT_TRUE(h.tap("Buy_Button")) << h.error();
        ASSERT_TRUE(h.tap("Buy_Button")) << h.error();
        ASSERT_TRUE(h.drag(seat(1), seat(2))) << h.error();
        ASSERT_TRUE(h.wait(0.5f));
        closeUnlockPage(h);  // the board puts gun 2 on the big seat
        ASSERT_EQ(seats()[2], 1) << "the big seat's gun 1 came back to the merge seat";
        h.frames(10);
        board1 = seats();
        money1 = money();
        double1 = board1[12];
        ASSERT_EQ(double1, 2);
    }
    testsupport::GameHarness::Options o;
    o.dataDir = dir.str();
    testsupport::GameHarness h(o);
    ASSERT_TRUE(h.started()) << h.error();
    EXPECT_EQ(seats(), board1);
    EXPECT_GE(money(), money1);  // nothing lost (offline earnings may add)
    EXPECT_EQ(PlayerDataModel::_Instance().DoubleSeat(), 2);
    h.screenshot("main_restarted");
}

}  // namespace

namespace {

TEST(UICurrencyCollectTest, IconCountFollowsTheCurrencyRule) {
    struct Case {
        int maxIcon, minIcon, maxCurrency, expected;
    };
    for (Case c : {Case{10, 5, 4, 10}, Case{10, 5, 0, 5}, Case{12, 6, 40, 6}, Case{12, 6, 2, 12}, Case{8, 3, 20, 8}})
        EXPECT_EQ(UICurrencyCollect::iconCount(c.maxIcon, c.minIcon, c.maxCurrency), c.expected)
            << c.maxIcon << " " << c.minIcon << " " << c.maxCurrency;
}

TEST(MainScreenScenario, SellingBurstsCoinsThatLeaveNothingBehind) {
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    GameObject* collector = GameObject::FindGlobal("DollarCollect");
    ASSERT_NE(collector, nullptr);
    auto* collect = collector->GetComponent<UICurrencyCollect>();
    const int before = collector->childCount();
    MessageCenter::_Instance().SendMsg("UI_show_dollarAction");
    MessageCenter::_Instance().SendMsg("UI_show_dollarAction");  // ignored while the first runs
    h.frames(20);
    EXPECT_TRUE(collect->isPlayingV2);
    ASSERT_EQ(collector->childCount(), before + 1);
    GameObject* holder = collector->Find("parentOfCurrency");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->childCount(), UICurrencyCollect::iconCount(collect->maxIcon, collect->minIcon, collect->maxCurrency));
    h.screenshot("main_coin_burst");
    ASSERT_TRUE(h.wait(2.0f)) << h.error();
    EXPECT_FALSE(collect->isPlayingV2);
    EXPECT_EQ(collector->childCount(), before);
}

}  // namespace
