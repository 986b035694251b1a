#pragma once
#include <vector>

#include "config/ConfigJson.h"

// The boss layouts and gems of one boss level.
class CLevelBossConfig {
public:
    int idx = 0;
    int gem = 0;
    std::vector<int> prefabIds;

    void parse(const ConfigJson::Node& element);
    int getRandomPrefab() const;
};
