/*
 * Fills a route's index and its ordered point ids from one record.
 */
#include "config/CRouteConfig.h"

void CRouteConfig::parse(const ConfigJson::Node& element) {
    idx = ConfigJson::getInt(element, "idx");
    pointsId = ConfigJson::getIntList(element, "pointsId");
}
