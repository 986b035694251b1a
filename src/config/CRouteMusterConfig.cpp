/*
 * Fills a route set from one record; an absent key leaves that list empty, which ContentValidator
 * takes as the movement family not being offered.
 */
#include "config/CRouteMusterConfig.h"

void CRouteMusterConfig::parse(const ConfigJson::Node& element) {
    idx = ConfigJson::getInt(element, "idx");
    loopRoutesId = ConfigJson::getIntList(element, "loopRoutesId");
    noLoopRoutesId = ConfigJson::getIntList(element, "noLoopRoutesId");
    rotationsId = ConfigJson::getIntList(element, "rotationsId");
    newLoopRoutesId = ConfigJson::getIntList(element, "newLoopRoutesId");
    newNoLoopRoutesId = ConfigJson::getIntList(element, "newNoLoopRoutesId");
}
