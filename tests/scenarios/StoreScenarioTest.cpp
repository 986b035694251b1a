/*
 * Plays the weapon store through the whole headless game: buying a gun, the look of rows that can
 * and cannot be bought, and the page being built ahead of its first opening. Rows are reached by
 * object path, where the number under Content is the gun's level minus one. Texts and money are
 * read from the live objects and the player record, but button colours are measured on a rendered
 * picture. The player's saved data has to be written before the harness starts the game on it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/math/BigInteger.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "frame/pages/UIManager.h"
#include "main/store/WeaponItemUI.h"
#include "player/PlayerDataModel.h"
#include "support/GameHarness.h"
#include "support/PixelChecks.h"
#include "support/ScreenBoxes.h"
#include "support/TempDir.h"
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
    // The purchase is judged by comparing before and after, since the board can go on earning
    // during the wait and an exact difference would not be steady.
    ASSERT_TRUE(h.tap(row + "/BtnBuy")) << h.error();
    ASSERT_TRUE(h.wait(0.5f));
    EXPECT_LT(PlayerDataModel::_Instance().GetMoney(), moneyBefore) << "the board charged for the gun";
    EXPECT_NE(label(row + "/BtnBuy/PricePanel/Price"), priceBefore) << "the row shows the new, higher price";
    ASSERT_TRUE(h.tap("WeaponStore/Panel/Close")) << h.error();
    ASSERT_TRUE(h.wait(0.5f));
    EXPECT_FALSE(UIManager::_Instance().isOpen("WeaponStore"));
    h.screenshot("weapon_store_bought");
}

namespace {
// A returning player with guns up to level 6, 150 money and no gems: level 1 is buyable
// and affordable, level 2 buyable but too dear, 3 and 4 for gems he lacks, 5 and 6 unknown.
struct ShopperAtLevelSix {
    ShopperAtLevelSix() {
        // The store is local to the constructor, so it is closed before any game opens the same
        // folder. The folder itself belongs to this object, which therefore has to outlive the
        // harness.
        engine::KeyValueStore store(dir.str());
        store.setInt("maxUnlock", 6);
        store.setInt("isNew", 0);
        store.setString("moneyStr", "150");
        store.setInt("gold", 0);
    }
    testsupport::TempDir dir{"shopper"};
};

float buttonShare(const engine::Picture& pic, int row, const char* colour) {
    engine::GameObject* b = engine::GameObject::FindGlobal("WeaponStore/Panel/List/Content/" + std::to_string(row) + "/BtnBuy");
    // The button's left end, clear of its price text and icon.
    testsupport::ScreenBox box = testsupport::screenBox(b);
    // Only a strip 26 wide is measured: a button starting at x 200 is sampled from 200 to 226,
    // whatever its full width.
    box.x1 = box.x0 + 26;
    return testsupport::shareOfColour(pic, box, *engine::Color::fromHex(colour));
}
}  // namespace

TEST(StoreScenario, RowsThatCannotBeBoughtNowLookDisabledAndComeAliveWhenAffordable) {
    ShopperAtLevelSix shopper;
    testsupport::GameHarness::Options o;
    o.dataDir = shopper.dir.str();
    testsupport::GameHarness h(o);
    ASSERT_TRUE(h.started()) << h.error();
    ASSERT_TRUE(h.tap("WeaponStore")) << h.error();
    ASSERT_TRUE(h.wait(1.0f));
    ASSERT_TRUE(UIManager::_Instance().isOpen("WeaponStore"));
    const std::string content = "WeaponStore/Panel/List/Content/";
    ASSERT_EQ(label(content + "5/BtnBuy/PricePanel/Price"), "????");
    engine::Picture pic = h.picture();
    h.screenshot("weapon_store_disabled_rows");
    const char* green = "#45c45a";
    const char* grey = "#6b7590";
    EXPECT_GT(buttonShare(pic, 0, green), 0.35f) << "level 1 is affordable";
    // Rows 1 to 5 are levels 2 to 6, and the trace prints the level. Little green alone would also
    // hold for a button that was not drawn at all, so plenty of grey is asked for as well.
    for (int row = 1; row <= 5; ++row) {
        SCOPED_TRACE(row + 1);
        EXPECT_LT(buttonShare(pic, row, green), 0.05f);
        EXPECT_GT(buttonShare(pic, row, grey), 0.35f);
        auto* price = engine::GameObject::FindGlobal(content + std::to_string(row) + "/BtnBuy/PricePanel/Price");
        ASSERT_NE(price, nullptr);
        EXPECT_TRUE(price->activeInHierarchy()) << "the price stays readable";
        EXPECT_TRUE(testsupport::near(price->GetComponent<engine::Text>()->color(), *engine::Color::fromHex("#b9c0d4")));
    }
    // Income arrives while the store is open: level 2 comes into reach.
    PlayerDataModel::_Instance().UpdateMoney(engine::BigInteger(100000));
    // The page stays open here, so the rows have to follow the money by themselves. The picture is
    // then taken anew, as the earlier one still shows the old colours.
    ASSERT_TRUE(h.wait(0.2f));
    pic = h.picture();
    h.screenshot("weapon_store_affordable_rows");
    EXPECT_GT(buttonShare(pic, 1, green), 0.35f);
    // Row 2 is level 3, sold for gems, and row 4 is level 5, still unknown. Money alone, however
    // much, must leave both grey.
    EXPECT_GT(buttonShare(pic, 2, grey), 0.35f) << "gems are still lacking";
    EXPECT_GT(buttonShare(pic, 4, grey), 0.35f) << "unknown levels are never for sale";
}

// The store is built a moment after the main screen loads, hidden and not open, so the
// first tap on it shows a full list on its first frame.
TEST(StoreScenario, TheStoreIsPreparedWhenTheMainScreenLoads) {
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    // Nothing is tapped during this wait, so a cached store can only come from the main screen's
    // own preparation.
    ASSERT_TRUE(h.wait(1.5f));
    ASSERT_TRUE(UIManager::_Instance().isCached("WeaponStore"));
    EXPECT_FALSE(UIManager::_Instance().isOpen("WeaponStore"));
    UIBase* page = UIManager::_Instance().cachedPage("WeaponStore");
    EXPECT_FALSE(page->gameObject().activeSelf()) << "hidden until opened";
    engine::GameObject* content = page->gameObject().Find("Panel/List/Content");
    ASSERT_NE(content, nullptr);
    int rows = 0;
    // Each comparison adds 1 or 0, so children of the list that are not gun rows are left out of
    // the count.
    for (const auto& c : content->children()) rows += c->GetComponent<WeaponItemUI>() != nullptr;
    EXPECT_GE(rows, 10) << "the first screen's rows are made";
    // A tap where the store's button is still answers as before.
    ASSERT_TRUE(h.tap("WeaponStore")) << h.error();
    // Asked straight after the tap, with no wait between, because a page that is already built
    // should open at once.
    EXPECT_TRUE(UIManager::_Instance().isOpen("WeaponStore"));
    ASSERT_TRUE(h.wait(1.0f));
    EXPECT_EQ(label("WeaponStore/Panel/List/Content/0/LevelBadge/LevelText"), "1");
    h.screenshot("weapon_store_prepared_open");
    ASSERT_TRUE(h.tap("WeaponStore/Panel/Close")) << h.error();
    ASSERT_TRUE(h.wait(0.5f));
    EXPECT_FALSE(UIManager::_Instance().isOpen("WeaponStore"));
}
