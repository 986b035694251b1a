#pragma once
#include <vector>

#include "config/ConfigJson.h"

// A carrier kind: what it may do and which obstacles may ride it.
class CCarrierConfig {
public:
    int idx = 0;
    std::vector<int> emotions;
    std::vector<int> appear;
    // Filled from the obstacles' position lists, in obstacle order.
    std::vector<int> blocks;

    void parse(const ConfigJson::Node& element);
    int getRandomBlock() const;
    int getXTargetBlock() const;
    int getFlashTargetBlock() const;
    int getRandomAniEmotion(int emotionIdx, bool excludeAction4) const;
    int getRandomEmotion(int emotionIdx) const;
    int getRandomAppear() const;
};
