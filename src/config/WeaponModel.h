/*
 * Holds a gun's loaded numbers together with queries that work from its id. The fields are plain
 * public data with defaults, and the member functions read only id, isComboGun and isLoopSound
 * directly; everything else they need comes from shared config.
 */
#pragma once
#include <array>
#include <string>

#include "engine/math/BigInteger.h"
#include "frame/sound/RES_SOUND_TYPE.h"

// One gun level's definition (id 1..70 is also its merge level). Filled by TableManager.
class WeaponModel {
public:
    int id = 0;
    engine::BigInteger income;
    engine::BigInteger price;
    int gemPrice = 0;
    std::string weaponName;
    float recoil = 0;
    float revertRatio = 0;
    int aimOffset = 0;
    float speed = 0;
    // getTenHitExpect and getGunHitExpect look in NewShootDefines by id and do not read these two.
    int tenExpect = 0;
    int hitExpect = 0;
    bool isComboGun = false;
    float reloadTime = 0;
    int bulletCount = 1;
    float power = 0;
    float bullentPower = 0;
    int unlockGemReward = 0;
    // (pivot x, pivot y, muzzle-flash height share, spare)
    std::array<float, 4> imgAnchorXY = {0, 0, 0, 0};
    // Set while a combo gun's looped sound runs; copying the model copies the flag too.
    bool isLoopSound = false;

    std::string Path() const;
    std::string BigPath() const;

    engine::BigInteger getNowBuyPrice() const;
    int getNowBuyGemPrice() const;

    bool isHandGun() const;
    bool isSubmachineGun() const;
    bool isMachineGun() const;
    bool isGatlingGun() const;
    bool isSniperGun() const;
    bool isShotGun() const;
    bool isAssaultRifleGun() const;
    bool isSuperShotGun() const;

    int getShootBullentNum() const;
    int getGunHitExpect() const;
    int getTenHitExpect() const;
    int getGunComboScore(int combo, int ten) const;
    engine::BigInteger getShootRewardMoney() const;
    RES_SOUND_TYPE _getShootSound() const;
    void playShootSound();
    void stopShootSound();
};
