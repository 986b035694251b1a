/*
 * Builds one record per gun by merging the built-in arrays of GameConfigMnger with the per-gun
 * maps of NewShootDefines, then serves lookups by id. Those maps must be filled before Init runs,
 * because their values are copied into the records and not read again. Ids start at 1, while the
 * built-in arrays start at 0.
 */
#include "config/TableManager.h"

#include "config/ConfigContext.h"
#include "config/GameConfigMnger.h"
#include "config/NewShootDefines.h"
#include "engine/platform/Log.h"

using engine::BigInteger;

namespace {
// The per-gun maps must hold every gun; a missing one is reported once per gun and field.
template <class Map>
typename Map::mapped_type need(const Map& map, int id, const char* name) {
    auto it = map.find(id);
    if (it != map.end()) return it->second;
    engine::Log::error(std::string("bullentConfig: gun ") + std::to_string(id) + " has no " + name);
    // A missing entry yields zero, so the record is still built.
    return typename Map::mapped_type{};
}
}  // namespace

void TableManager::Init() {
    for (int id = 1; id <= GameConfigMnger::maxFood; ++id) AddWeapon(id);
}

void TableManager::AddWeapon(int id) {
    // An existing record is kept, so pointers already handed out stay valid, but later config
    // changes do not reach it.
    if (weaponModelDic.count(id)) return;
    auto w = std::make_unique<WeaponModel>();
    using D = NewShootDefines;
    // For id 0 this wraps to a huge index, so it may be used only where known is true.
    const auto i = size_t(id - 1);
    const bool known = id >= 1 && id <= GameConfigMnger::maxFood;
    w->id = id;
    if (known) w->income = BigInteger(GameConfigMnger::foodValue[i]);
    // Ids above the number of prices skip the lookup silently: with 40 prices, gun 41 keeps its
    // default price and logs nothing.
    if (id >= 1 && int(D::gunPriceConfig.size()) >= id) {
        const std::string text = need(D::gunPriceConfig, id, "price");
        auto parsed = BigInteger::parse(text);
        if (parsed) w->price = *parsed;
        else engine::Log::error("bullentConfig: gun " + std::to_string(id) + " price \"" + text + "\" is not a number");
    }
    w->bulletCount = need(D::gunBullentNumConfig, id, "bullent");
    w->recoil = float(need(D::gunRecoilConfig, id, "recoil"));
    if (known) w->power = GameConfigMnger::gunPower[i];
    w->bullentPower = need(D::gunBullentPowerConfig, id, "power");
    w->isComboGun = need(D::gunComboConfig, id, "combo") == 1;
    w->tenExpect = need(D::gun10ExpectConfig, id, "10Expect");
    w->hitExpect = need(D::gunHitExpectConfig, id, "hitExpect");
    w->reloadTime = need(D::gunReloadTimeConfig, id, "refill");
    w->revertRatio = need(D::gunAimConfig, id, "aim");
    w->aimOffset = need(D::gunOffsetConfig, id, "offset");
    w->speed = need(D::gunSpeedConfig, id, "speed");
    if (known) {
        w->gemPrice = GameConfigMnger::foodGemPrice[i];
        w->unlockGemReward = GameConfigMnger::foodLevelRewardGem[i];
        const auto& head = GameConfigMnger::gunImgHead[i];
        // Swaps the two pairs: {a, b, c, d} is stored as {c, d, a, b}.
        w->imgAnchorXY = {head[2], head[3], head[0], head[1]};
    }
    w->weaponName = ConfigContext::get().getText("gun_name_" + std::to_string(id));
    weaponModelDic[id] = std::move(w);
}

// The map keeps ownership, so callers must not delete the result.
WeaponModel* TableManager::GetWeapon(int id) {
    auto it = weaponModelDic.find(id);
    if (it == weaponModelDic.end()) {
        engine::Log::error("没有该装备");  // "no such gun"
        return nullptr;
    }
    return it->second.get();
}

WeaponModel* TableManager::GetWeaponV2(int id) { return _Instance().GetWeapon(id); }

std::string TableManager::GetWeaponPath(int id) { return "Sprites/food_" + std::to_string(id); }

// Gun 7 gives "Sprites/food_7_big".
std::string TableManager::GetWeaponBigPath(int id) { return GetWeaponPath(id) + "_big"; }
