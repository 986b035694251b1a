#pragma once

#include "config/CShotKindConfig.h"

// A target kind of the shooting level.
class CTargetConfig : public CShotKindConfig {
public:
    int minBlood = 0;
    int maxBlood = 0;
    int hitEffect = 0;
    int unlockLevel = 0;

    void parse(const ConfigJson::Node& element);
};
