#include "config/CTargetConfig.h"

#include <cmath>

#include "config/ConfigContext.h"
#include "config/NewShootDefines.h"

void CTargetConfig::parse(const ConfigJson::Node& element) {
    idx = ConfigJson::getInt(element, "idx");
    emotions = ConfigJson::getIntList(element, "emotion");
    positons = ConfigJson::getIntList(element, "position");
    dictCarriers = std::set<int>(positons.begin(), positons.end());
    sizes = ConfigJson::getFloatList(element, "size");
    auto config = ConfigJson::getIntList(element, "config");
    minBlood = config.size() > 0 ? config[0] : 0;
    maxBlood = config.size() > 1 ? config[1] : 0;
    hitSound = ConfigJson::getInt(element, "hitSound");
    breakSound = ConfigJson::getInt(element, "breakSound");
    hitEffect = ConfigJson::getInt(element, "hitEffect");
    unlockLevel = ConfigJson::getInt(element, "unlock");
}

int CTargetConfig::getRandomCarirrer() const { return NewShootDefines::pickUniform(positons); }

int CTargetConfig::getSizeX() const { return sizes.empty() ? 0 : int(std::ceil(sizes[0])); }

int CTargetConfig::getSizeY() const { return sizes.size() < 3 ? 0 : int(std::ceil(sizes[2])); }

void CTargetConfig::playHitSound() const {
    if (hitSound != -1) ConfigContext::get().playSound(hitSound, false);
}

void CTargetConfig::playBreakSound() const {
    if (breakSound != -1) ConfigContext::get().playSound(breakSound, false);
}
