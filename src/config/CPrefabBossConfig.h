#pragma once
#include <string>
#include <vector>

#include "config/ConfigJson.h"

// A round layout (normal or boss): its model name, scene type and group actions.
class CPrefabBossConfig {
public:
    int idx = 0;
    std::string name;
    int desId = 0;
    // Element g-1: the group actions allowed for carrier group g.
    std::vector<std::vector<int>> groupAction;

    void parse(const ConfigJson::Node& element);
};
