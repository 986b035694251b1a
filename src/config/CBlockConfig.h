#pragma once
#include <set>
#include <vector>

#include "config/ConfigJson.h"

// An obstacle kind of the shooting level.
class CBlockConfig {
public:
    int idx = 0;
    int type = 1;
    std::vector<int> emotions;
    std::vector<int> positons;
    std::set<int> dictCarriers;
    std::vector<float> sizes;
    int hitSound = -1;
    int breakSound = -1;

    void parse(const ConfigJson::Node& element);
    int getRandomCarirrer() const;
    const std::vector<float>& getSize() const { return sizes; }
    int getSizeX() const;
    int getSizeY() const;
    bool canCarrier(int kind) const { return dictCarriers.count(kind) != 0; }
    void playHitSound() const;
    void playBreakSound() const;
    void stopHitSound() const;
};
