#pragma once
#include <set>
#include <vector>

#include "config/ConfigJson.h"

// What a target kind and an obstacle kind of the shooting level share: the carriers that
// may hold it, its size on the carrier, its looks and its sounds.
class CShotKindConfig {
public:
    int idx = 0;
    std::vector<int> emotions;
    std::vector<int> positons;
    std::set<int> dictCarriers;
    std::vector<float> sizes;
    int hitSound = -1;
    int breakSound = -1;

    int getRandomCarirrer() const;
    const std::vector<float>& getSize() const { return sizes; }
    int getSizeX() const;
    int getSizeY() const;
    bool canCarrier(int kind) const { return dictCarriers.count(kind) != 0; }
    void playHitSound() const;
    void playBreakSound() const;

protected:
    // Reads the shared fields of one record.
    void parseShared(const ConfigJson::Node& element);
};
