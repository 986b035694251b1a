#pragma once

class WeaponModel;

// How a store row is shown and bought.
enum class Cell_Weapon_TYPE { GOLD = 0, GEM = 1, UNKNOW = 2, LOCK = 3 };

// One store offer: the gun, how it is shown and bought, and whether it can be taken for a video.
// It is the payload of the store's buy messages, carried by value.
struct Cell_weaponData {
    WeaponModel* weaponModel = nullptr;
    Cell_Weapon_TYPE showType = Cell_Weapon_TYPE::LOCK;
    bool hasFreeAd = false;
};
