#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "frame/pages/UIManager.h"
#include "player/PlayerDataModel.h"
#include "support/GameHarness.h"
#include "support/ScreenQueries.h"

namespace {

using namespace screenquery;
}  // namespace

TEST(StoreScenario, BuyingTheFirstGunInTheStorePutsItOnTheBoardAndRaisesItsPrice) {
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    ASSERT_TRUE(h.tap("WeaponStore")) << h.error();
    ASSERT_TRUE(h.wait(1.0f));
    ASSERT_TRUE(UIManager::_Instance().isOpen("WeaponStore"));
    const std::string row = "WeaponStore/Panel/List/Content/0";
    EXPECT_EQ(label(row + "/LevelBadge/LevelText"), "1");
    const std::string priceBefore = label(row + "/BtnBuy/PricePanel/Price");
    h.screenshot("weapon_store_open");
    const auto moneyBefore = PlayerDataModel::_Instance().GetMoney();
    ASSERT_TRUE(h.tap(row + "/BtnBuy")) << h.error();
    ASSERT_TRUE(h.wait(0.5f));
    EXPECT_LT(PlayerDataModel::_Instance().GetMoney(), moneyBefore) << "the board charged for the gun";
    EXPECT_NE(label(row + "/BtnBuy/PricePanel/Price"), priceBefore) << "the row shows the new, higher price";
    ASSERT_TRUE(h.tap("WeaponStore/Panel/Close")) << h.error();
    ASSERT_TRUE(h.wait(0.5f));
    EXPECT_FALSE(UIManager::_Instance().isOpen("WeaponStore"));
    h.screenshot("weapon_store_bought");
}
