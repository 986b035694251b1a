/*
 * Answers questions about one gun from its id: its family, the bullets per shot, what a shot
 * scores or pays, and its sound. The answers come from shared config tables and ConfigContext. The
 * only state changed here is isLoopSound, which ties playShootSound to stopShootSound for combo
 * guns.
 */
#include "config/WeaponModel.h"

#include <algorithm>
#include <cmath>

#include "config/ConfigContext.h"
#include "config/GameConfigMnger.h"
#include "config/NewShootDefines.h"
#include "frame/core/ZorvUtils.h"

using engine::BigInteger;

namespace {
bool inList(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

template <class Map>
auto lookup(const Map& map, int id) -> typename Map::mapped_type {
    // An unknown id gives a value-initialised result, 0 for a number.
    auto it = map.find(id);
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}
}  // namespace

std::string WeaponModel::Path() const { return "Sprites/food_" + std::to_string(id); }

std::string WeaponModel::BigPath() const { return Path() + "_big"; }

BigInteger WeaponModel::getNowBuyPrice() const { return ConfigContext::get().getPreferenceNowPrice(id, -1); }

int WeaponModel::getNowBuyGemPrice() const { return ConfigContext::get().getFoodGemPrice(id, -1); }

bool WeaponModel::isHandGun() const { return inList(GameConfigMnger::handGun, id); }
bool WeaponModel::isSubmachineGun() const { return inList(GameConfigMnger::submachineGun, id); }
bool WeaponModel::isMachineGun() const { return inList(GameConfigMnger::machineGun, id); }
bool WeaponModel::isGatlingGun() const { return inList(GameConfigMnger::gatlingGun, id); }
bool WeaponModel::isSniperGun() const { return inList(GameConfigMnger::sniperGun, id); }
bool WeaponModel::isShotGun() const { return inList(GameConfigMnger::shotGuns, id); }
bool WeaponModel::isAssaultRifleGun() const { return inList(GameConfigMnger::assaultRifle, id); }
bool WeaponModel::isSuperShotGun() const { return id == 44 || id == 52 || id == 53; }

int WeaponModel::getShootBullentNum() const {
    // Tested before isShotGun, since an id in both would get the plain count. The product is
    // rounded down: a base of 5 gives 7.5, so 7.
    if (isSuperShotGun()) return int(std::floor(float(GameConfigMnger::shotGunBullentsNum) * 1.5f));
    if (isShotGun()) return GameConfigMnger::shotGunBullentsNum;
    return 1;
}

int WeaponModel::getGunHitExpect() const { return lookup(NewShootDefines::gunHitExpectConfig, id); }

int WeaponModel::getTenHitExpect() const { return lookup(NewShootDefines::gun10ExpectConfig, id); }

int WeaponModel::getGunComboScore(int combo, int ten) const {
    if (id < 1 || id > GameConfigMnger::maxFood) return 0;
    const auto& row = GameConfigMnger::gunComboData[size_t(id - 1)];
    const float a = row[0], b = row[1], c = row[2], d = row[3];
    // A row of 1, 2, 3, 4 with combo 2 and ten 1 gives 1 * (3 * 2 + 1) + 2 * 2 / 4 = 8. The fourth
    // number divides, so it must not be 0.
    return int(std::floor(a * (c * float(combo) + float(ten)) + b * float(combo) / d));
}

BigInteger WeaponModel::getShootRewardMoney() const {
    const auto& safety = GameConfigMnger::shootingAwardSafetyPrice;
    ConfigContext& ctx = ConfigContext::get();
    // Past the table's end the reward follows the current price of the gun four ids lower. The
    // cast keeps the comparison signed, so a negative id reaches the check below and pays 0.
    if (id > int(safety.size()))
        return ZorvUtils::bigMutiply(ctx.getPreferenceNowPrice(id - 4, -1), ctx.getNowShootRewardRatio());
    if (id < 1) return 0;
    BigInteger s = safety[size_t(id - 1)];
    if (id <= 4) return s;
    // From id 5 on, the table price is a floor under the current price.
    return std::max(s, getNowBuyPrice());
}

RES_SOUND_TYPE WeaponModel::_getShootSound() const {
    // The first matching family wins, so order matters for an id in two lists.
    if (isHandGun()) {
        switch (id) {
            case 4: return RES_SOUND_TYPE::SHOOT_GUN_4;
            case 6: return RES_SOUND_TYPE::SHOOT_GUN_5;
            case 8: return RES_SOUND_TYPE::SHOOT_GUN_6;
            case 9: return RES_SOUND_TYPE::SHOOT_GUN_7;
            default: return RES_SOUND_TYPE::SHOOT_HAND_GUN;
        }
    }
    if (isShotGun()) return RES_SOUND_TYPE::SHOOT_SHOT_GUN;
    if (isSubmachineGun()) return RES_SOUND_TYPE::SHOOT_SUBMACHINE;
    if (isMachineGun()) return RES_SOUND_TYPE::SHOOT_MACHINE;
    if (isGatlingGun()) return RES_SOUND_TYPE::SHOOT_GATLING;
    if (isSniperGun()) return RES_SOUND_TYPE::SHOOT_SNIPER;
    if (isAssaultRifleGun()) return RES_SOUND_TYPE::SHOOT_ASSAULT_RIFLE;
    return RES_SOUND_TYPE::SHOOT_HAND_GUN;
}

void WeaponModel::playShootSound() {
    const int sound = int(_getShootSound());
    if (!isComboGun) {
        ConfigContext::get().playSound(sound, false);
        return;
    }
    if (isLoopSound) return;
    ConfigContext::get().playSound(sound, true);
    isLoopSound = true;
}

void WeaponModel::stopShootSound() {
    if (!isComboGun) return;
    // The sound is worked out from id again, so id must not change between play and stop.
    ConfigContext::get().stopSound(int(_getShootSound()));
    isLoopSound = false;
}
