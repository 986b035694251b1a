#pragma once
#include <string>
#include <vector>

#include "config/ConfigJson.h"

// A route: point ids in travel order.
class CRouteConfig {
public:
    int idx = 0;
    std::vector<int> pointsId;

    void parse(const ConfigJson::Node& element);
};
