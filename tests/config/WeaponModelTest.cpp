/*
 * Checks the weapon models that TableManager builds for guns 1 to 70: kind, prices, picture
 * anchors, pellets, scores, rewards and sounds. The fixture loads the shipped configuration and
 * then fills the table, and the tests fetch a model by gun id. Prices and sound calls go through
 * the installed ConfigContext, so a test can swap in other prices or read back which sounds were
 * started and stopped. The last tests cover ids out of range, a repeated Init and faulty price
 * entries.
 */
#include "config/WeaponModel.h"

#include <gtest/gtest.h>

#include "ConfigTestSupport.h"
#include "config/GameConfigMnger.h"
#include "config/TableManager.h"
#include "frame/text/GameText.h"

using namespace configtest;
using engine::BigInteger;

namespace {

// A context whose prices differ from the base ones, as after some purchases.
class PricedContext : public ConfigContext {
public:
    // The price is 1000 times the square of the gun number, so gun 5 costs 25000 and gun 6 costs
    // 36000. The second argument is ignored.
    BigInteger getPreferenceNowPrice(int gunType, int) const override { return BigInteger(1000) * gunType * gunType; }
    int getFoodGemPrice(int foodType, int) const override { return foodType + 1; }
};

class WeaponModelTest : public ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        // The configuration must be loaded before Init, which copies prices and powers from it
        // into the models.
        loadShipped();
        table.Init();
    }
    // Dereferences without a check, so only ids 1 to 70 may be passed; others give a null pointer.
    WeaponModel& gun(int id) { return *table.GetWeapon(id); }
    TableManager table;
};

TEST_F(WeaponModelTest, EveryGunHasItsKindAndTableValues) {
    struct Case { int id; const char* kind; bool combo; };
    for (auto c : {Case{1, "hand", false}, Case{11, "hand", false}, Case{3, "smg", true}, Case{51, "smg", true},
                   Case{20, "mg", true}, Case{69, "mg", true}, Case{39, "gatling", true}, Case{43, "gatling", true},
                   Case{40, "sniper", false}, Case{62, "sniper", false}, Case{5, "shot", false},
                   Case{53, "shot", false}, Case{21, "ar", true}, Case{70, "ar", true}}) {
        WeaponModel& w = gun(c.id);
        // The first matching test decides, so a gun that answered to two kinds would be reported
        // as the earlier one.
        std::string kind = w.isHandGun()        ? "hand"
                           : w.isSubmachineGun() ? "smg"
                           : w.isMachineGun()    ? "mg"
                           : w.isGatlingGun()    ? "gatling"
                           : w.isSniperGun()     ? "sniper"
                           : w.isShotGun()       ? "shot"
                           : w.isAssaultRifleGun() ? "ar" : "none";
        EXPECT_EQ(kind, c.kind) << c.id;
        EXPECT_EQ(w.isComboGun, c.combo) << c.id;
        if (w.isComboGun) {
            EXPECT_GT(w.speed, 0.0f) << c.id;
        }
        EXPECT_GE(w.getGunHitExpect(), 1) << c.id;
        EXPECT_GT(w.price, BigInteger(0)) << c.id;
        // The tables start at index 0 and gun ids at 1, hence id - 1.
        EXPECT_EQ(w.income, BigInteger(GameConfigMnger::foodValue[size_t(c.id - 1)])) << c.id;
        EXPECT_FLOAT_EQ(w.power, GameConfigMnger::gunPower[size_t(c.id - 1)]);
    }
    // This value has 24 digits, more than a 64-bit integer can hold, so it is built from text.
    EXPECT_EQ(gun(70).income, BigInteger("127101020516804000000000"));
    EXPECT_EQ(gun(1).weaponName, GameText::getText("gun_name_1"));
    EXPECT_FALSE(gun(70).weaponName.empty());
    EXPECT_EQ(gun(1).gemPrice, 0);
    EXPECT_EQ(gun(1).unlockGemReward, 0);
    EXPECT_EQ(gun(44).unlockGemReward, 752);
}

TEST_F(WeaponModelTest, ImageAnchorsAreReordered) {
    // gunImgHead row 1: 0.12, 97, 48, 74 -> (48, 74, 0.12, 97)
    EXPECT_EQ(gun(1).imgAnchorXY, (std::array<float, 4>{48, 74, 0.12f, 97}));
    EXPECT_EQ(gun(17).imgAnchorXY, (std::array<float, 4>{209, 75, 0.29f, 90}));
    // The paths carry no file extension.
    EXPECT_EQ(gun(7).Path(), "Sprites/food_7");
    EXPECT_EQ(gun(7).BigPath(), "Sprites/food_7_big");
    EXPECT_EQ(TableManager::GetWeaponBigPath(12), "Sprites/food_12_big");
}

TEST_F(WeaponModelTest, PelletsPerShot) {
    struct Case { int id, pellets; };
    for (auto c : {Case{44, 12}, Case{52, 12}, Case{53, 12}, Case{5, 8}, Case{32, 8}, Case{1, 1}, Case{40, 1}})
        EXPECT_EQ(gun(c.id).getShootBullentNum(), c.pellets) << c.id;
}

TEST_F(WeaponModelTest, ComboScoreUsesTheGunsCoefficients) {
    // gun 1: 20, 440, 0.86, 21 -> floor(20 * (0.86 * 10 + 3) + 440 * 10 / 21) = floor(232 + 209.52)
    EXPECT_EQ(gun(1).getGunComboScore(10, 3), 441);
    // gun 5: 114, 120, 0, 22 -> floor(114 * 4 + 120 * 2 / 22) = floor(456 + 10.9)
    EXPECT_EQ(gun(5).getGunComboScore(2, 4), 466);
    EXPECT_EQ(gun(5).getGunComboScore(0, 0), 0);
}

TEST_F(WeaponModelTest, RangeRewardMoney) {
    PricedContext priced;
    ConfigContext::install(&priced);
    // Gun 3 is rewarded with 2000 although its price in this context is 9000, so its reward is not
    // its price.
    EXPECT_EQ(gun(3).getShootRewardMoney(), BigInteger(2000));
    EXPECT_EQ(gun(1).getShootRewardMoney(), BigInteger(1000));
    EXPECT_EQ(gun(5).getShootRewardMoney(), BigInteger(25000));  // price 25000 beats 6000
    EXPECT_EQ(gun(9).getShootRewardMoney(), BigInteger(81000));
    EXPECT_EQ(gun(10).getShootRewardMoney(), BigInteger(3600));  // 0.1 x price of gun 6 (36000)
    EXPECT_EQ(gun(20).getNowBuyGemPrice(), 21);
    // Puts the fixture's context back before priced goes out of scope, and with it the base
    // prices.
    ConfigContext::install(&ctx);
    // With base prices only: gun 9 gets the safety price when its price is below it.
    BigInteger p9 = gun(9).price;
    EXPECT_EQ(gun(9).getShootRewardMoney(), std::max(BigInteger(13000), p9));
}

TEST_F(WeaponModelTest, ShootSounds) {
    struct Case { int id; RES_SOUND_TYPE sound; };
    // Guns 4, 6, 8 and 9 have sounds of their own; the other guns listed use the sound of their
    // kind.
    for (auto c : {Case{4, RES_SOUND_TYPE::SHOOT_GUN_4}, Case{6, RES_SOUND_TYPE::SHOOT_GUN_5},
                   Case{8, RES_SOUND_TYPE::SHOOT_GUN_6}, Case{9, RES_SOUND_TYPE::SHOOT_GUN_7},
                   Case{11, RES_SOUND_TYPE::SHOOT_HAND_GUN}, Case{1, RES_SOUND_TYPE::SHOOT_HAND_GUN},
                   Case{5, RES_SOUND_TYPE::SHOOT_SHOT_GUN}, Case{3, RES_SOUND_TYPE::SHOOT_SUBMACHINE},
                   Case{20, RES_SOUND_TYPE::SHOOT_MACHINE}, Case{39, RES_SOUND_TYPE::SHOOT_GATLING},
                   Case{40, RES_SOUND_TYPE::SHOOT_SNIPER}, Case{70, RES_SOUND_TYPE::SHOOT_ASSAULT_RIFLE}})
        EXPECT_EQ(gun(c.id)._getShootSound(), c.sound) << c.id;
}

TEST_F(WeaponModelTest, ComboGunLoopsItsSoundOnce) {
    WeaponModel& smg = gun(3);
    for (int i = 0; i < 10; ++i) smg.playShootSound();
    // Ten shots start the sound once. Each record holds the sound id and whether it loops.
    EXPECT_EQ(ctx.playedSounds, (std::vector<std::pair<int, bool>>{{12, true}}));
    smg.stopShootSound();
    EXPECT_EQ(ctx.stoppedSounds, (std::vector<int>{12}));
    // Stopping clears this flag, which lets the next shot start the loop again.
    EXPECT_FALSE(smg.isLoopSound);
    smg.playShootSound();
    EXPECT_EQ(ctx.playedSounds.size(), 2u);

    ctx.playedSounds.clear();
    ctx.stoppedSounds.clear();
    WeaponModel& pistol = gun(4);
    for (int i = 0; i < 3; ++i) pistol.playShootSound();
    pistol.stopShootSound();
    // The round brackets matter: they make three copies of the pair, one for each shot. A
    // single-shot gun has no loop, so stopping it records nothing.
    EXPECT_EQ(ctx.playedSounds, (std::vector<std::pair<int, bool>>(3, {17, false})));
    EXPECT_TRUE(ctx.stoppedSounds.empty());
}

TEST_F(WeaponModelTest, TableLookupsAndRepeatedInit) {
    LogCapture log;
    // 0 and 71 lie just outside the valid ids. Each gives null and logs one message.
    EXPECT_EQ(table.GetWeapon(0), nullptr);
    EXPECT_EQ(table.GetWeapon(71), nullptr);
    EXPECT_EQ(log.count("没有该装备"), 2);
    WeaponModel* first = table.GetWeapon(12);
    const float before = first->bullentPower;
    // Changes the source value so that a second Init that rebuilt the models would show. The
    // pointer and the old power must both stay, since callers may hold the model.
    NewShootDefines::gunBullentPowerConfig[12] = before + 100;
    table.Init();
    EXPECT_EQ(table.GetWeapon(12), first);
    EXPECT_FLOAT_EQ(table.GetWeapon(12)->bullentPower, before);
    EXPECT_EQ(table.weaponModelDic.size(), 70u);
}

TEST_F(WeaponModelTest, ShortPriceTableLeavesPricesAtZero) {
    LogCapture log;
    NewShootDefines::gunPriceConfig.erase(70);
    NewShootDefines::gunPriceConfig[2] = "12x";
    // A second table is needed because the fixture's is already filled and would ignore another
    // Init.
    TableManager fresh;
    fresh.Init();
    EXPECT_EQ(fresh.GetWeapon(70)->price, BigInteger(0));
    // A missing price and an unreadable one both end as 0, and gun 69 shows that the rest still
    // load.
    EXPECT_EQ(fresh.GetWeapon(2)->price, BigInteger(0));
    EXPECT_TRUE(log.has("gun 2 price"));
    EXPECT_EQ(fresh.GetWeapon(69)->price, BigInteger(NewShootDefines::gunPriceConfig[69]));
}

}  // namespace
