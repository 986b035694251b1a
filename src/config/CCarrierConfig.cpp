/*
 * Holds what one carrier kind allows and draws from it: an obstacle, a movement pattern or a way
 * to appear. Draws first filter the lists by player level or by the route group's contents, then
 * pick from what is left. The obstacle getters need blocks to be filled, which parse does not do.
 */
#include "config/CCarrierConfig.h"

#include <cmath>
#include <set>
#include <string>

#include "config/ConfigContext.h"
#include "config/NewShootDefines.h"
#include "engine/platform/Log.h"

namespace {
bool isXTarget(int kind) { return kind >= 2 && kind <= 4; }
}  // namespace

void CCarrierConfig::parse(const ConfigJson::Node& element) {
    idx = ConfigJson::getInt(element, "idx");
    emotions = ConfigJson::getIntList(element, "emotion");
    appear = ConfigJson::getIntList(element, "appear");
}

// Kinds 2 to 4 are held back until the player reaches blockXStartLevel. If that leaves nothing,
// the result is 0.
int CCarrierConfig::getRandomBlock() const {
    std::vector<int> kinds;
    const int level = ConfigContext::get().level();
    for (int b : blocks)
        if (!(isXTarget(b) && level < NewShootDefines::blockXStartLevel)) kinds.push_back(b);
    if (kinds.empty()) {
        engine::Log::error(" 载体 :" + std::to_string(idx) + " 没有可匹配的障碍物");  // "carrier N has no matching obstacle"
        return 0;
    }
    return NewShootDefines::pickUniform(kinds);
}

// Takes the first kind from 2 to 4 in list order, not a random one; without a match it falls back
// to the last obstacle, or 0 for an empty list.
int CCarrierConfig::getXTargetBlock() const {
    for (int b : blocks)
        if (isXTarget(b)) return b;
    return blocks.empty() ? 0 : blocks.back();
}

int CCarrierConfig::getFlashTargetBlock() const {
    for (int b : blocks)
        if (b >= 9 && b <= 11) return b;
    return blocks.empty() ? 0 : blocks.back();
}

// A pattern must be listed in emotions and supported by the group's routes. With only one-way
// routes and rotations, 4, 5 and 6 are allowed, so emotions {1, 4, 6} keep 4 and 6; excludeAction4
// leaves just 6. An unknown group allows nothing and ends in the fallback 1.
int CCarrierConfig::getRandomAniEmotion(int emotionIdx, bool excludeAction4) const {
    if (emotionIdx == 0) return 1;
    std::set<int> allowed;
    if (const auto* muster = NewShootDefines::routeMusterConfig.find(emotionIdx)) {
        const bool loop = !muster->loopRoutesId.empty();
        const bool oneWay = !muster->noLoopRoutesId.empty();
        const bool rotation = !muster->rotationsId.empty();
        const bool newLists = !muster->newLoopRoutesId.empty() && !muster->newNoLoopRoutesId.empty();
        if (loop) allowed.insert({2, 3});
        if (oneWay && !excludeAction4) allowed.insert(4);
        if (rotation) allowed.insert(5);
        if (oneWay && rotation) allowed.insert(6);
        if (newLists) allowed.insert({7, 8});
    } else {
        engine::Log::error("routeMusterConfig error:" + std::to_string(emotionIdx));
    }
    std::vector<int> kept;
    for (int e : emotions)
        if (allowed.count(e)) kept.push_back(e);
    if (kept.empty()) {
        engine::Log::error("没找到合适的行为模式");  // "no suitable movement pattern found"
        return 1;
    }
    return NewShootDefines::pickUniform(kept);
}

int CCarrierConfig::getRandomEmotion(int emotionIdx) const {
    const float L = float(ConfigContext::get().level());
    // The threshold is L to the power -0.3, so pattern 1 gets rarer as levels rise: about 0.50 at
    // level 10 and 0.25 at level 100.
    if (NewShootDefines::randomFraction() < L / std::pow(L, 1.3f)) return 1;
    return getRandomAniEmotion(emotionIdx, false);
}

int CCarrierConfig::getRandomAppear() const { return NewShootDefines::pickUniform(appear); }
