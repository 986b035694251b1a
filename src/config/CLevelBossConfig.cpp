/*
 * Reads a boss level's index, gem value and layout ids, and draws one of those ids on request.
 */
#include "config/CLevelBossConfig.h"

#include "config/NewShootDefines.h"

void CLevelBossConfig::parse(const ConfigJson::Node& element) {
    idx = ConfigJson::getInt(element, "idx");
    gem = ConfigJson::getInt(element, "gem");
    prefabIds = ConfigJson::getIntList(element, "prefabIds");
}

int CLevelBossConfig::getRandomPrefab() const { return NewShootDefines::pickUniform(prefabIds); }
