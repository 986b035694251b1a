/*
 * Holds folder prefixes to be joined with a resource name into a load path. They end in a slash,
 * so "UI/" plus "ToastMessage" gives "UI/ToastMessage", the extensionless form the prefab loader
 * takes.
 */
#pragma once
#include <map>
#include <string>

#include "frame/core/Singleton.h"

// Resource folders inside the package.
class UIDefine : public Singleton<UIDefine> {
public:
    static inline const std::string WeaponPath = "Sprites/";
    static inline const std::string WeaponBigPath = "Sprites/";
    static inline const std::string UIPath = "UI/";
    static inline const std::string MtPath = "Sprites/LevelSprite/Mt/";
    static inline const std::string JsonPath = "Json/";
    static inline const std::string AudioPath = "Audios/";
    static inline const std::string BossPrefabPath = "Mesh/Prefab/boss/";
    static inline const std::string roundPrefabPath = "Mesh/Prefab/round/";
    static inline const std::string decoratePrefabPath = "Mesh/Prefab/decorates/";
    static inline const std::string particlePrefabPath = "Particle/";
    static inline const std::string UIUnlockPath = "Mesh/Prefab/ui/";
    // Under the player's data folder, not the package.
    static std::string SpritePath();

    std::map<int, int> d{{1, 1}};
    // Nested lookup: shootLevelDic.at(1).at(1) is 5. The map is const, so operator[] is not
    // available and at() throws for a missing key.
    static inline const std::map<int, std::map<int, int>> shootLevelDic{{1, {{1, 5}}}};
};
