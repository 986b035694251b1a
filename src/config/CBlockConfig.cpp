#include "config/CBlockConfig.h"

#include <cmath>

#include "config/ConfigContext.h"
#include "config/NewShootDefines.h"

void CBlockConfig::parse(const ConfigJson::Node& element) {
    idx = ConfigJson::getInt(element, "idx");
    type = ConfigJson::getInt(element, "type");
    emotions = ConfigJson::getIntList(element, "emotion");
    positons = ConfigJson::getIntList(element, "position");
    dictCarriers = std::set<int>(positons.begin(), positons.end());
    sizes = ConfigJson::getFloatList(element, "size");
    hitSound = ConfigJson::getInt(element, "hitSound");
    breakSound = ConfigJson::getInt(element, "breakSound");
}

int CBlockConfig::getRandomCarirrer() const { return NewShootDefines::pickUniform(positons); }

int CBlockConfig::getSizeX() const { return sizes.empty() ? 0 : int(std::ceil(sizes[0])); }

int CBlockConfig::getSizeY() const { return sizes.size() < 3 ? 0 : int(std::ceil(sizes[2])); }

void CBlockConfig::playHitSound() const {
    if (hitSound != -1) ConfigContext::get().playSound(hitSound, false);
}

void CBlockConfig::playBreakSound() const {
    if (breakSound != -1) ConfigContext::get().playSound(breakSound, false);
}

void CBlockConfig::stopHitSound() const {
    if (hitSound != -1) ConfigContext::get().stopSound(hitSound);
}
