/*
 * Turns a level number into a hit-point budget and splits it among a round's targets. genLevelInfo
 * sets the budget, the target count range and the hit-point limits per target; genTargets relies
 * on them and rebuilds targetList on each call. It also draws the round's special bottle count and
 * hands it to the shared context.
 */
#include "config/CLevelConfig.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "config/ConfigContext.h"
#include "config/NewShootDefines.h"
#include "engine/platform/Log.h"

CLevelConfig::CLevelConfig(int level) : idx(level) {
    if (NewShootDefines::USE_SIMPLE_SHOOTLEVEL == 1) {
        numMin = numMax = 1;
        bloodTotal = 3;
        bloodMax = bloodMin = 1;
    }
}

void CLevelConfig::genLevelInfo(const CLevelConfig* lastLevel) {
    // Levels past the limit copy lastLevel's numbers; with a null lastLevel they keep the ones
    // they have.
    if (idx > NewShootDefines::LEVEL_MAX_LIMIT) {
        if (lastLevel) {
            salt = lastLevel->salt;
            bloodTotal = lastLevel->bloodTotal;
            numMin = lastLevel->numMin;
            numMax = lastLevel->numMax;
            bloodMin = lastLevel->bloodMin;
            bloodMax = lastLevel->bloodMax;
        }
        return;
    }
    // Level 1 keeps its initial values, including those of the simple mode.
    if (idx == 1) return;
    salt = NewShootDefines::getLevelSalt(idx);
    // With salt 2, level 5 gets 10 hit points. For 2 to 4 targets the limits below become 5 at
    // most and 2 at least.
    bloodTotal = int(std::ceil(4.0f / salt * float(idx)));
    for (const auto& row : NewShootDefines::TARGET_NUM) {
        // A row holds first level, last level, fewest and most targets; -1 as last level leaves it
        // open-ended. The first matching row wins.
        if (row[0] <= idx && (idx <= row[1] || row[1] == -1)) {
            numMin = row[2];
            numMax = row[3];
            break;
        }
    }
    bloodMax = int(std::nearbyint(float(bloodTotal) / float(numMin)));
    bloodMin = int(std::floor(float(bloodTotal) / float(numMax)));
}

int CLevelConfig::getRangeNum(int min, int max) {
    // Rounding up means min itself comes only from a draw of exactly 0: for 2 to 5, a draw of 0.5
    // gives 4.
    return min + int(std::ceil(NewShootDefines::randomFraction() * float(max - min)));
}

void CLevelConfig::genTargets(bool isBoss, int round) {
    ConfigContext& ctx = ConfigContext::get();
    targetList.clear();
    targetNum = getRangeNum(numMin, numMax);
    const auto& guide = NewShootDefines::GUIDE_ROUND_TAEGET_NUM;
    // Rounds count from 1, and only level 1 uses these fixed counts.
    if (round != -1 && idx == 1 && round >= 1 && round <= int(guide.size())) targetNum = guide[size_t(round - 1)];

    int B = bloodTotal;
    const auto& expect = ctx.expectList();
    if (!expect.empty()) {
        if (const auto* target = NewShootDefines::targetConfig.find(expect.front())) {
            // The expected target is served first: it takes its hit points from the budget and one
            // place from the count.
            targetList.push_back(target->minBlood);
            targetNum -= 1;
            B -= target->minBlood;
        }
    }

    for (int i = 0; i < targetNum; ++i) {
        int b;
        if (i + 1 == targetNum) {
            b = B;
            // The share-out can leave nothing for the last target (an expected target that
            // takes more than the level's total); a target without hit points is never made.
            if (b <= 0) {
                engine::Log::error("!!!!!exception zero blood(level:" + std::to_string(idx) + ",num:" +
                                   std::to_string(targetNum) + ",wrong:" + std::to_string(b) + ")");
                break;
            }
        } else {
            b = getRangeNum(bloodMin, std::min(B, bloodMax));
            // d counts this target and those after it. If the draw would leave fewer than d
            // points, an even share replaces it: with 10 points, 3 targets and limits 2 to 5,
            // draws of 5 and 5 become 5 and 2, and the last target takes 3.
            const int d = targetNum - i;
            if (B - b < d) {
                b = B / d;
                if (b <= 0) {
                    engine::Log::error("!!!!!exception zero blood(level:" + std::to_string(idx) + ",num:" +
                                       std::to_string(targetNum) + ",wrong:" + std::to_string(b) + ")");
                    break;
                }
            }
            B -= b;
            if (B < 0) {
                engine::Log::error("!!!!!exception wrong blood(level:" + std::to_string(idx) + ",num:" +
                                   std::to_string(targetNum) + ",wrong:" + std::to_string(b) + ")");
                break;
            }
        }
        // The cap matters for the last target, which is given all that remains; the list may then
        // add up to less than bloodTotal.
        targetList.push_back(std::min(bloodMax, b));
    }

    const float L = float(ctx.level());
    const float r = NewShootDefines::randomFraction();
    int bottles = 0;
    if (!isBoss) {
        if (ctx.level() == 2) {
            bottles = int(std::floor(2.0f * NewShootDefines::randomFraction())) + 1;
        } else if (r < 1.0f - L / std::pow(L, 1.5f)) {
            bottles = int(std::floor(3.0f * NewShootDefines::randomFraction())) + 2;
        }
    }
    // Stored even when 0, so a boss round does not inherit the previous count.
    ctx.setSpecialBottleNum(bottles);
    engine::Log::info("特殊啤酒瓶子数量:" + std::to_string(bottles));  // "number of special beer bottles"
}
