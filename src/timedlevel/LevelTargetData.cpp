/*
 * Fills a target from its material's row in the configuration table and maps materials to their
 * hit and break sounds.
 */
#include "timedlevel/LevelTargetData.h"

#include "config/GameConfigMnger.h"

LevelTargetData::LevelTargetData(int material) : mMaterialId(material) {
    if (!validMaterial(material)) return;
    // Materials count from 1 and rows from 0, so material 6 reads row 5. The columns are read by
    // position, so their order in the table must match the lines below.
    const auto& row = GameConfigMnger::shootMaterialConfig[size_t(material - 1)];
    mBlood = row[0];
    mMaterialConfig = {float(row[1]), float(row[2])};
    mShootArea = {float(row[3]), float(row[4])};
    mShadowWidth = float(row[5]);
}

RES_SOUND_TYPE LevelTargetData::hitSound(int m) {
    if (isGlassMaterial(m)) return RES_SOUND_TYPE::MT_HIT_GLASS;
    switch (m) {
        case 6: return RES_SOUND_TYPE::MT_HIT_BOX;
        case 7:
        case 8:
        // Material 11 shares the iron hit sound but has a break sound of its own.
        case 11: return RES_SOUND_TYPE::MT_HIT_IRON;
        case 9:
        case 10: return RES_SOUND_TYPE::MT_HIT_WOOD;
        default: return RES_SOUND_TYPE::NULL_SOUND;
    }
}

RES_SOUND_TYPE LevelTargetData::breakSound(int m) {
    if (isGlassMaterial(m)) return RES_SOUND_TYPE::MT_BREAK_GLASS;
    switch (m) {
        case 6: return RES_SOUND_TYPE::MT_BREAK_BOX;
        case 7:
        case 8: return RES_SOUND_TYPE::MT_BREAK_IRON;
        case 9:
        case 10: return RES_SOUND_TYPE::MT_BREAK_WOOD;
        case 11: return RES_SOUND_TYPE::MT_BREAK_IRON_BUCKET;
        default: return RES_SOUND_TYPE::NULL_SOUND;
    }
}
