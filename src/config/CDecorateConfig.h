#pragma once
#include <string>
#include <vector>

#include "config/ConfigJson.h"

// A decoration model by name.
class CDecorateConfig {
public:
    int idx = 0;
    std::string prefabName;

    void parse(const ConfigJson::Node& element);
};
