// The feature bar and the side menu played from the main screen: a speed-up and the
// income it brings, selling a gun when the bar's hint asks for it, and the settings
// page reached through the side menu.
#include <gtest/gtest.h>

#include <string>

#include "config/TableManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "frame/text/GameText.h"
#include "frame/messages/MessageCenter.h"
#include "frame/pages/UIManager.h"
#include "frame/core/ZorvUtils.h"
#include "main/board/BagUI.h"
#include "main/sidemenu/ExpansionUI.h"
#include "main/board/FeaturesUI.h"
#include "main/board/GridUI.h"
#include "player/PlayerDataModel.h"
#include "support/GameHarness.h"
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
// Whole cycles of the board in what was earned.
double cycles(const BigInteger& earned) { return earned.toDouble() / cycleIncome().toDouble(); }

testsupport::GameHarness::Options fewDraws() {
    testsupport::GameHarness::Options o;
    o.drawInterval = 600;  // minutes of play: draw now and then, and always the frame looked at
    return o;
}

}  // namespace

TEST(FeatureBarScenario, ASpeedUpFivefoldsTheIncomeForItsDurationThenItIsBackToNormal) {
    testsupport::GameHarness h(fewDraws());
    ASSERT_TRUE(h.started()) << h.error();
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(h.tap("Buy_Button")) << h.error();
    ASSERT_TRUE(h.wait(5)) << h.error();
    const BigInteger normalSpeed = pd.MoneySpeed();
    BigInteger before = money();
    ASSERT_TRUE(h.wait(30)) << h.error();
    EXPECT_NEAR(cycles(money() - before), 10.0, 1.0) << "a cycle every 3 s";

    // What the speed-up page sends once its video has played.
    MessageCenter::_Instance().SendMsg("SpeedUp", KeyAndValue(std::any(5)));
    ASSERT_TRUE(h.wait(1)) << h.error();
    EXPECT_EQ(pd.mSpeedUpRatio, 5);
    EXPECT_EQ(pd.MoneySpeed(), normalSpeed * BigInteger(5));
    EXPECT_EQ(label("IncomeSpeed"), ZorvUtils::getPriceString(normalSpeed * BigInteger(5)) + "/s");
    EXPECT_EQ(label("FeaturesUI/Accelerate/Label"), "03:19");
    EXPECT_EQ(label("RatioPanel/SpeedRatio"), GameText::getText("SpeedUpPage_title") + " x500%");
    EXPECT_TRUE(shown("FeaturesUI/Accelerate/SpeedFx"));
    h.screenshot("feature_bar_speed_up");
    before = money();
    ASSERT_TRUE(h.wait(30)) << h.error();
    EXPECT_NEAR(cycles(money() - before), 50.0, 1.0) << "five cycles in the time of one";

    // 200 s after it started the speed-up is over.
    ASSERT_TRUE(h.wait(168)) << h.error();
    EXPECT_EQ(pd.mSpeedUpRatio, 5) << "still running at 199 s";
    ASSERT_TRUE(h.wait(2)) << h.error();
    EXPECT_EQ(pd.mSpeedUpRatio, 1);
    EXPECT_EQ(pd.MoneySpeed(), normalSpeed);
    EXPECT_EQ(label("IncomeSpeed"), ZorvUtils::getPriceString(normalSpeed) + "/s");
    EXPECT_EQ(label("FeaturesUI/Accelerate/Label"), "x5 SPEED");
    EXPECT_FALSE(shown("FeaturesUI/Accelerate/SpeedFx"));
    ASSERT_TRUE(h.wait(3)) << h.error();  // each seat's current short cycle ends
    before = money();
    ASSERT_TRUE(h.wait(30)) << h.error();
    EXPECT_NEAR(cycles(money() - before), 10.0, 1.0) << "back to a cycle every 3 s";
}

TEST(FeatureBarScenario, AFullBoardWithNothingToMergeAsksForASaleAndSellingAGunPaysAndPopsTheGain) {
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    EXPECT_FALSE(shown("FeaturesUI/Recycle/RecycleBubble"));
    // A board played up to twelve different guns.
    PlayerDataModel::_Instance().UnlockNewFood(12);
    // Reaching gun 12 shows its unlock page and, on closing, an interstitial.
    ASSERT_TRUE(h.wait(4.5f)) << h.error();
    ASSERT_TRUE(h.tap("UnlockNewGunPage/TopBar/Close")) << h.error();
    ASSERT_TRUE(h.wait(0.5f)) << h.error();
    if (shown("AdPlaceholderInterstitial")) {
        ASSERT_TRUE(h.tap("AdPlaceholderInterstitial/Close")) << h.error();
    }
    BagUI* bag = board();
    for (int i = 0; i < 12; ++i) bag->gridGroup[std::size_t(i)]->SetWeapon(TableManager::GetWeaponV2(i + 1), false);
    bag->refreshPlayerSaveGun();
    ASSERT_TRUE(h.wait(0.6f)) << h.error();
    ASSERT_TRUE(shown("FeaturesUI/Recycle/RecycleBubble")) << "nothing to merge and no free seat";
    EXPECT_EQ(label("FeaturesUI/Recycle/RecycleBubble/Text"), GameText::getText("main_recycleTip"));
    h.screenshot("feature_bar_recycle_hint");

    // The player follows the hint: the level 4 gun goes onto the recycle button.
    const BigInteger value = TableManager::GetWeaponV2(4)->price / BigInteger(100);
    const BigInteger before = money();
    ASSERT_TRUE(h.drag("Seat3", "Recycle", 0.05f)) << h.error();
    ASSERT_TRUE(h.wait(0.25f)) << h.error();
    EXPECT_EQ(bag->gridGroup[3]->getWeaponId(), 0);
    EXPECT_GE(money(), before + value);
    EXPECT_TRUE(shown("FeaturesUI/Recycle/imgRecycle"));
    EXPECT_EQ(label("FeaturesUI/Recycle/imgRecycle/labelRecyle"), "+" + ZorvUtils::getPriceString(value));
    EXPECT_FALSE(shown("FeaturesUI/Recycle/RecycleBubble")) << "a seat is free again";
    h.screenshot("feature_bar_recycle_gain");
    ASSERT_TRUE(h.wait(1.0f)) << h.error();
    EXPECT_FALSE(shown("FeaturesUI/Recycle/imgRecycle")) << "the gain has floated away";
}

TEST(FeatureBarScenario, TheSideMenuSlidesOutAndLeadsToTheSettingsPage) {
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    GameObject* menuObject = GameObject::FindGlobal("ExpansionUI");
    ASSERT_NE(menuObject, nullptr);
    auto* menu = menuObject->GetComponent<ExpansionUI>();
    ASSERT_NE(menu, nullptr);
    h.screenshot("side_menu_closed");
    ASSERT_TRUE(h.tap("ExpansionUI/Panel/btn_slider")) << h.error();
    ASSERT_TRUE(h.wait(0.6f)) << h.error();
    EXPECT_TRUE(menu->isShow);
    EXPECT_TRUE(shown("ExpansionUI/slide_mask"));
    h.screenshot("side_menu_open");
    // While the menu is out the board is behind the mask: a tap on a seat only closes it.
    ASSERT_TRUE(h.tap("Buy_Button")) << h.error();
    ASSERT_TRUE(h.wait(0.6f)) << h.error();
    EXPECT_FALSE(menu->isShow);
    EXPECT_EQ(board()->gridGroup[1]->getWeaponId(), 0) << "the buy button was covered";

    ASSERT_TRUE(h.tap("ExpansionUI/Panel/btn_slider")) << h.error();
    ASSERT_TRUE(h.wait(0.6f)) << h.error();
    ASSERT_TRUE(h.tap("ExpansionUI/Panel/Setting")) << h.error();
    ASSERT_TRUE(h.wait(0.6f)) << h.error();
    EXPECT_TRUE(UIManager::_Instance().isOpen("Setting"));
    EXPECT_FALSE(menu->isShow) << "the menu tucks itself away behind the page";
    h.screenshot("side_menu_settings");
    ASSERT_TRUE(h.tap("Setting/Panel/Close")) << h.error();
    ASSERT_TRUE(h.wait(0.5f)) << h.error();
    EXPECT_FALSE(UIManager::_Instance().isOpen("Setting"));
}
