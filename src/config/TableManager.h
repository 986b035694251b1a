#pragma once
#include <map>
#include <memory>
#include <string>

#include "frame/core/Singleton.h"
#include "config/WeaponModel.h"

// Owns one WeaponModel per gun level; records live as long as the program.
class TableManager : public Singleton<TableManager> {
public:
    void Init();
    void AddWeapon(int id);
    // nullptr (and a log line) for an id that is not in the table.
    WeaponModel* GetWeapon(int id);
    static WeaponModel* GetWeaponV2(int id);
    static std::string GetWeaponPath(int id);
    static std::string GetWeaponBigPath(int id);

    std::map<int, std::unique_ptr<WeaponModel>> weaponModelDic;
};
