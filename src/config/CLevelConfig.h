#pragma once
#include <vector>

// The generated parameters of one shooting level and the hit points of its current round.
class CLevelConfig {
public:
    int idx = 0;
    int bloodTotal = 3;
    int bloodMax = 1;
    int bloodMin = 1;
    int numMax = 1;
    int numMin = 1;
    float salt = 1.0f;
    int targetNum = 0;
    std::vector<int> targetList;

    explicit CLevelConfig(int level);
    // lastLevel is the previous level's record, or nullptr for level 1.
    void genLevelInfo(const CLevelConfig* lastLevel);
    // round is the round number, or -1.
    void genTargets(bool isBoss, int round);
    static int getRangeNum(int min, int max);
};
