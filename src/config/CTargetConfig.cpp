/*
 * Reads a target record: the shared fields first, then hit points, effect and unlock level.
 */
#include "config/CTargetConfig.h"

void CTargetConfig::parse(const ConfigJson::Node& element) {
    parseShared(element);
    auto config = ConfigJson::getIntList(element, "config");
    // A bound that the list lacks becomes 0.
    minBlood = config.size() > 0 ? config[0] : 0;
    maxBlood = config.size() > 1 ? config[1] : 0;
    hitEffect = ConfigJson::getInt(element, "hitEffect");
    unlockLevel = ConfigJson::getInt(element, "unlock");
}
