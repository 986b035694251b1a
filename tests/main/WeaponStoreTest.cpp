/*
 * Tests the gun store's list on the main scene: which kind of price each level shows, how a small
 * pool of rows serves 70 levels, and which taps become messages to the board. A row's kind follows
 * from its distance to the highest unlocked level, so the level given to StoreScene decides what a
 * test can tap. Rows are found by zero-based index in the object path, while levels count from 1.
 * The store only announces a purchase; the test's own listeners take the board's place.
 */
#include "main/store/WeaponStoreUI.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Text.h"
#include "frame/text/GameText.h"
#include "frame/messages/MessageCenter.h"
#include "frame/pages/UIManager.h"
#include "config/TableManager.h"
#include "engine/ui/ScrollRect.h"
#include "main/store/UScrollRect_weapon.h"
#include "main/store/WeaponItemUI.h"
#include "player/PlayerDataModel.h"
#include "config/WeaponModel.h"
#include "services/AdsTestSupport.h"

using T = Cell_Weapon_TYPE;

namespace {

// The store opened on the main scene, as from the feature bar.
class StoreScene : public AdsScene {
public:
    // The unlock comes before the page is opened, so the list is built for that level. The short
    // run lets the first rows be laid out.
    explicit StoreScene(int maxUnlock) {
        engine::Text::setLocaliser([](const std::string& key) { return GameText::getText(key); });
        PlayerDataModel::_Instance().UnlockNewFood(maxUnlock);
        store = dynamic_cast<WeaponStoreUI*>(UIManager::_Instance().OpenUI(WeaponStoreUI::kPageName));
        run(0.1f);
    }
    ~StoreScene() { engine::Text::setLocaliser(nullptr); }
    UScrollRect_weapon* list() { return store ? store->scrollList() : nullptr; }
    // Level 70 is the object named "69". Rows are reused under new names while scrolling, so a
    // level far from the view may have no row and a pointer kept from earlier may show another
    // level.
    engine::GameObject* row(int level) {
        return engine::GameObject::FindGlobal("WeaponStore/Panel/List/Content/" + std::to_string(level - 1));
    }
    WeaponStoreUI* store = nullptr;
};

}  // namespace

// With level 6 unlocked, 5 and 6 are unknown, 3 and 4 cost gems, 2 and below cost gold, and 7
// upwards is locked. The same distances give 19-20, 17-18 and 16 for level 20. Level 1 stays on
// gold even when it is the highest, or a new player could buy nothing.
TEST(WeaponStoreTest, ShowTypesFollowTheBuyBand) {
    struct Case {
        int maxUnlock;
        std::vector<std::pair<int, T>> levels;
    } cases[] = {
        {6, {{1, T::GOLD}, {2, T::GOLD}, {3, T::GEM}, {4, T::GEM}, {5, T::UNKNOW}, {6, T::UNKNOW}, {7, T::LOCK}, {70, T::LOCK}}},
        {1, {{1, T::GOLD}, {2, T::LOCK}, {70, T::LOCK}}},
        {20, {{16, T::GOLD}, {17, T::GEM}, {18, T::GEM}, {19, T::UNKNOW}, {20, T::UNKNOW}, {21, T::LOCK}}},
    };
    for (const auto& c : cases)
        for (const auto& [level, type] : c.levels)
            EXPECT_EQ(WeaponStoreUI::showTypeFor(level, c.maxUnlock), type) << "level " << level << " of " << c.maxUnlock;
}

TEST(WeaponStoreTest, ScrollingAllSeventyRowsReusesTheFirstScreensRows) {
    StoreScene s(1);
    ASSERT_NE(s.store, nullptr);
    UScrollRect_weapon* list = s.list();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(s.store->mUIType, UIType::Pop);
    ASSERT_EQ(s.store->list().size(), 70u);
    // Rows are 110 apart. The extra row covers the moment when one is partly scrolled out at the
    // top and another partly in at the bottom; a view 600 high would need 6 + 1.
    const int expectedPool = static_cast<int>(std::ceil(list->viewHeight() / 110.0f)) + 1;
    EXPECT_EQ(list->poolSize(), expectedPool);
    const int created = list->rowsCreated();
    // The last row has no gap of 10 below it: 7700 - 10 = 7690.
    EXPECT_FLOAT_EQ(list->content()->sizeDelta().y, 70 * 110.0f - 10.0f);
    // Steps of 37 do not divide 110, so rows are caught at many different offsets. The last step,
    // 7696, lies past the content's height and so reaches the end.
    for (float y = 0; y <= 70 * 110.0f; y += 37.0f) {
        list->scroll()->setScrollOffset(y);
        s.run(1.0f / 60.0f);
    }
    EXPECT_EQ(list->rowsCreated(), created) << "no row widget is made after the first screen";
    // Equal to the row count, one past the last zero-based index of 69.
    EXPECT_EQ(list->lastIndex(), 70);
    ASSERT_NE(s.row(70), nullptr);
    EXPECT_EQ(s.row(70)->Find("LevelText")->GetComponent<engine::Text>()->text(), "70");
    EXPECT_EQ(s.row(70)->Find("WeaponName")->GetComponent<engine::Text>()->text(), "???");
    EXPECT_TRUE(s.row(70)->Find("Lock")->activeSelf());
    EXPECT_FLOAT_EQ(s.row(70)->rectTransform()->anchoredPosition().y, -69 * 110.0f);
    // and back to the top
    for (float y = 70 * 110.0f; y >= 0; y -= 53.0f) {
        list->scroll()->setScrollOffset(y);
        s.run(1.0f / 60.0f);
    }
    // Steps of 53 down from 7700 end at 15, so the exact top is set by hand.
    list->scroll()->setScrollOffset(0);
    s.run(0.2f);
    EXPECT_EQ(list->startIndex(), 0);
    ASSERT_NE(s.row(1), nullptr);
    EXPECT_TRUE(s.row(1)->activeSelf());
    EXPECT_EQ(list->rowsCreated(), created);
}

TEST(WeaponStoreTest, BuyingChecksTheCurrencyBeforeAskingTheBoard) {
    StoreScene s(6);
    ASSERT_NE(s.store, nullptr);
    int buys = 0;
    std::optional<Cell_weaponData> bought;
    // The slot holds references to local variables, so it has to be removed before the test ends.
    // A purchase is recorded only if its key is "store".
    MsgHandler h = MsgHandler::slot(&s, "buy", [&](const KeyAndValue* kv) {
        ++buys;
        if (kv && kv->key == std::optional<std::string>("store")) if (const auto* c = kv->get<Cell_weaponData>()) bought = *c;
    });
    MessageCenter::_Instance().AddListener("UI_Store_BuyWeapon", h);
    auto& player = PlayerDataModel::_Instance();
    // Takes away the whole balance, whatever it was, so the gem check must fail.
    player.UpdateGem(-player.GetGem(), "test");
    ASSERT_LT(player.GetGem(), player.getFoodGemPrice(3, -1));
    // Row 3 is bought with gems the player does not have.
    ASSERT_TRUE(s.tap("WeaponStore/Panel/List/Content/2/BtnBuy"));
    EXPECT_EQ(buys, 0);
    EXPECT_EQ(s.toasts(), 1);
    // Row 1 with money once the player has it.
    const engine::BigInteger price = TableManager::GetWeaponV2(1)->getNowBuyPrice();
    // Adds just the shortfall, so the price is met exactly when the player had less.
    if (player.GetMoney() < price) player.UpdateMoney(price - player.GetMoney());
    ASSERT_TRUE(s.tap("WeaponStore/Panel/List/Content/0/BtnBuy"));
    EXPECT_EQ(buys, 1);
    ASSERT_TRUE(bought.has_value());
    EXPECT_EQ(bought->weaponModel->id, 1);
    // Unknown rows cannot be bought.
    ASSERT_TRUE(s.tap("WeaponStore/Panel/List/Content/4/BtnBuy"));
    EXPECT_EQ(buys, 1);
    EXPECT_EQ(s.row(5)->Find("BtnBuy/PricePanel/Price")->GetComponent<engine::Text>()->text(), "????");
    MessageCenter::_Instance().RemoveListener("UI_Store_BuyWeapon", h);
}

TEST(WeaponStoreTest, AFreeGunMarksOnlyItsRowAndScrollsToIt) {
    StoreScene s(20);
    ASSERT_NE(s.store, nullptr);
    // Takes a level, not an index: 12 marks entry 11 and scrolls to 11 * 110 = 1210. The wait that
    // follows covers the scroll animation.
    s.store->setFreeAdSet(12);
    s.run(1.3f);
    int marked = 0;
    // Adds the flags as 0 or 1, which shows that no other row was marked.
    for (const auto& c : s.store->list()) marked += c.hasFreeAd;
    EXPECT_EQ(marked, 1);
    EXPECT_TRUE(s.store->list()[11].hasFreeAd);
    EXPECT_NEAR(s.list()->scrollOffset(), 11 * 110.0f, 1.0f);
    ASSERT_NE(s.row(12), nullptr);
    EXPECT_TRUE(s.row(12)->Find("FreeGunEn")->activeInHierarchy());
    int offers = 0;
    MsgHandler h = MsgHandler::slot(&s, "free", [&](const KeyAndValue*) { ++offers; });
    MessageCenter::_Instance().AddListener("UI_Store_FreeAdWeapon", h);
    // The marker has its own button; tapping it asks for the free gun instead of a purchase.
    ASSERT_TRUE(s.tap("WeaponStore/Panel/List/Content/11/FreeGunEn"));
    EXPECT_EQ(offers, 1);
    // The board gave the gun: every marker goes.
    MessageCenter::_Instance().SendMsg("UI_Store_getFreeAdWeapon");
    s.run(0.1f);
    EXPECT_FALSE(s.store->list()[11].hasFreeAd);
    EXPECT_FALSE(s.row(12)->Find("FreeGunEn")->activeInHierarchy());
    MessageCenter::_Instance().RemoveListener("UI_Store_FreeAdWeapon", h);
}
