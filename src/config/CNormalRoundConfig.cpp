/*
 * Reads one normal-round record and draws a random layout from it, noting the drawn id in the
 * current ConfigContext on the way.
 */
#include "config/CNormalRoundConfig.h"

#include "config/ConfigContext.h"
#include "config/NewShootDefines.h"

void CNormalRoundConfig::parse(const ConfigJson::Node& element) {
    idx = ConfigJson::getInt(element, "idx");
    round = ConfigJson::getInt(element, "round");
    range1 = ConfigJson::getInt(element, "range1");
    range2 = ConfigJson::getInt(element, "range2");
    prefabIds = ConfigJson::getIntList(element, "prefabIds");
}

std::string CNormalRoundConfig::getRandomPrefabName() const {
    int id = NewShootDefines::pickUniform(prefabIds);
    ConfigContext::get().setRoundPrefaId(id);
    // The id is already recorded when an unknown layout gives an empty name.
    const auto* prefab = NewShootDefines::prefabBossConfig.find(id);
    return prefab ? prefab->name : std::string();
}
