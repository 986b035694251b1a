#pragma once
#include <string>
#include <vector>

#include "config/ConfigJson.h"

// The layouts a normal round may use in a band of levels.
class CNormalRoundConfig {
public:
    int idx = 0;
    int round = 0;
    int range1 = 0;
    int range2 = 0;
    std::vector<int> prefabIds;

    void parse(const ConfigJson::Node& element);
    // Picks a layout, records its id as the round's layout and returns its model name.
    std::string getRandomPrefabName() const;
};
