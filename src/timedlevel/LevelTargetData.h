#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "frame/sound/RES_SOUND_TYPE.h"

// Materials of the conveyor's targets.
enum class SHOOT_LEVEL_MATERIAL : int {
    BOTTLE = 1,
    WINE_BOTTLE_RED = 2,
    WINE_BOTTLE_GREEN = 3,
    CHAMPAGNE = 4,
    DISH = 5,
    PAPER_BOX = 6,
    SIGNAL_CARD = 7,
    IRON_CARD = 8,
    WOOD_BOX = 9,
    WOOD_BOX2 = 10,
    BUCKET = 11,
};

// One target of a timed level, made from its material's row of the material table.
class LevelTargetData {
public:
    static constexpr int kMaterialCount = 11;

    // Whether m names a row of the material table.
    static bool validMaterial(int m) { return m >= 1 && m <= kMaterialCount; }
    // Glass breaks cleanly: it takes no bullet holes.
    static bool isGlassMaterial(int m) { return m >= 1 && m <= 5; }
    // Sounds by material; NULL_SOUND for a material without one.
    static RES_SOUND_TYPE hitSound(int m);
    static RES_SOUND_TYPE breakSound(int m);

    // A material outside the table gives a target without hit points or area.
    explicit LevelTargetData(int material);

    // The interface resource of its picture: "Target" followed by the material.
    std::string TargetName() const { return "Target" + std::to_string(mMaterialId); }

    int mMaterialId = 0;
    int mBlood = 0;
    bool mIsDestoryed = false;
    float mShadowWidth = 0;
    glm::vec2 mShootArea{0, 0};
    glm::vec2 mMaterialConfig{0, 0};
};
