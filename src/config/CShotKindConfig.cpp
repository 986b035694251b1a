/*
 * Loads the fields that targets and obstacles share and answers from them which carriers fit, how
 * large the kind is and which sounds it makes.
 */
#include "config/CShotKindConfig.h"

#include <cmath>

#include "config/ConfigContext.h"
#include "config/NewShootDefines.h"

void CShotKindConfig::parseShared(const ConfigJson::Node& element) {
    idx = ConfigJson::getInt(element, "idx");
    emotions = ConfigJson::getIntList(element, "emotion");
    positons = ConfigJson::getIntList(element, "position");
    // Holds the same ids as the list, so that canCarrier can look one up without a scan.
    dictCarriers = std::set<int>(positons.begin(), positons.end());
    sizes = ConfigJson::getFloatList(element, "size");
    hitSound = ConfigJson::getInt(element, "hitSound");
    breakSound = ConfigJson::getInt(element, "breakSound");
}

int CShotKindConfig::getRandomCarirrer() const { return NewShootDefines::pickUniform(positons); }

// Rounds up, so a width of 1.2 counts as 2; an empty list gives 0.
int CShotKindConfig::getSizeX() const { return sizes.empty() ? 0 : int(std::ceil(sizes[0])); }

int CShotKindConfig::getSizeY() const { return sizes.size() < 3 ? 0 : int(std::ceil(sizes[2])); }

void CShotKindConfig::playHitSound() const {
    if (hitSound != -1) ConfigContext::get().playSound(hitSound, false);
}

void CShotKindConfig::playBreakSound() const {
    if (breakSound != -1) ConfigContext::get().playSound(breakSound, false);
}
