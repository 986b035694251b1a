#pragma once
#include <string>
#include <vector>

#include "config/ConfigJson.h"

// A route point: a carrier's local position, or Euler angles in a rotation route.
class CPointConfig {
public:
    int idx = 0;
    std::vector<float> point;

    void parse(const ConfigJson::Node& element);
};
