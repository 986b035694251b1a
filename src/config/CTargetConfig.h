#pragma once
#include <set>
#include <vector>

#include "config/ConfigJson.h"

// A target kind of the shooting level.
class CTargetConfig {
public:
    int idx = 0;
    std::vector<int> emotions;
    std::vector<int> positons;
    std::set<int> dictCarriers;
    std::vector<float> sizes;
    int minBlood = 0;
    int maxBlood = 0;
    int hitSound = -1;
    int breakSound = -1;
    int hitEffect = 0;
    int unlockLevel = 0;

    void parse(const ConfigJson::Node& element);
    int getRandomCarirrer() const;
    const std::vector<float>& getSize() const { return sizes; }
    int getSizeX() const;
    int getSizeY() const;
    bool canCarrier(int kind) const { return dictCarriers.count(kind) != 0; }
    void playHitSound() const;
    void playBreakSound() const;
};
