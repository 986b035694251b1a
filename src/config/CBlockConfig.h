#pragma once

#include "config/CShotKindConfig.h"

// An obstacle kind of the shooting level.
class CBlockConfig : public CShotKindConfig {
public:
    int type = 1;

    void parse(const ConfigJson::Node& element);
    void stopHitSound() const;
};
