/*
 * Adds the obstacle's type to the shared shot fields and can stop its hit sound.
 */
#include "config/CBlockConfig.h"

#include "config/ConfigContext.h"

void CBlockConfig::parse(const ConfigJson::Node& element) {
    parseShared(element);
    type = ConfigJson::getInt(element, "type");
}

void CBlockConfig::stopHitSound() const {
    // -1 stands for no hit sound.
    if (hitSound != -1) ConfigContext::get().stopSound(hitSound);
}
