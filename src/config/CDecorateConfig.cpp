/*
 * Reads a decoration's index and prefab name from its configuration element.
 */
#include "config/CDecorateConfig.h"

void CDecorateConfig::parse(const ConfigJson::Node& element) {
    idx = ConfigJson::getInt(element, "idx");
    prefabName = engine::Json::getString(element, "name");
}
