#pragma once
#include <vector>

#include "config/ConfigJson.h"

// A route set: the routes a carrier may follow, by movement family.
class CRouteMusterConfig {
public:
    int idx = 0;
    std::vector<int> loopRoutesId;
    std::vector<int> noLoopRoutesId;
    std::vector<int> rotationsId;
    std::vector<int> newLoopRoutesId;
    std::vector<int> newNoLoopRoutesId;

    void parse(const ConfigJson::Node& element);
};
