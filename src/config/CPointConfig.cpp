/*
 * Fills a route point's index and coordinate list from one record.
 */
#include "config/CPointConfig.h"

void CPointConfig::parse(const ConfigJson::Node& element) {
    idx = ConfigJson::getInt(element, "idx");
    point = ConfigJson::getFloatList(element, "point");
}
