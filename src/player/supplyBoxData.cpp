/*
 * Builds a pile meant to add up to the merge worth of one gun of level top, then hands it out from
 * the back. The pile starts as equal low guns, and random picks raise them one level at a time
 * while worth is left to spend. setNum keeps the count, label and open state in step.
 */
#include "player/supplyBoxData.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "config/GameConfigMnger.h"
#include "engine/platform/Log.h"
#include "engine/ui/Text.h"
#include "frame/messages/MessageCenter.h"
#include "frame/core/ZorvUtils.h"
#include "frame/messages/BoardMessages.h"

void supplyBoxData::reGenarate(int pointGun, int maxUnlock, int supplyTimes) {
    const float r = ZorvUtils::Random();
    const auto& values = GameConfigMnger::supplyBoxValueLimit;
    const int tier = std::min(supplyTimes / GameConfigMnger::supplyBoxCountLimit, int(values.size()) - 1);
    const int offset = values[std::size_t(std::max(tier, 0))];
    const int low = GameConfigMnger::supplyBoxGunLimit[0];
    const int high = GameConfigMnger::supplyBoxGunLimit[1];

    int top = 0, base = 0, extra = 0;
    const int m = maxUnlock;
    if (m == 7 || m == 8) {
        top = m - 1, base = 4, extra = int(std::floor(3 * ZorvUtils::Random()));
    } else if (m == 9 || m == 10) {
        top = m - 2, base = 6, extra = int(std::floor(3 * ZorvUtils::Random()));
    } else if (m == 11 || m == 12) {
        top = m - 3, base = 8, extra = int(std::floor(3 * ZorvUtils::Random()));
    } else if (m == 13 || m == 14) {
        top = m - 4, base = 10, extra = int(std::floor(4 * ZorvUtils::Random()));
    } else {
        top = pointGun + offset;
        if (top < 3) top = std::max(top, 2);
        base = low;
        extra = int(std::ceil(r * float(high - low)));
    }

    const int count = base + extra;
    std::vector<int> rel(std::size_t(count), 1);
    // The smallest power of two above the largest pile: 2^k is the merge worth of one top gun.
    int k = 0;
    while ((1 << k) <= high) ++k;
    // A gun at step f is worth 2^(f-1), so count guns at step 1 are worth count. With high = 8, k
    // is 4, and a pile of 6 leaves 16 - 6 = 10 to spend.
    int budget = (1 << k) - count;
    if (k < top) {
        int rounds = 0;
        while (budget > 0) {
            if (rounds >= 200) {
                engine::Log::info("genarate cost too many loops:" + std::to_string(budget));
                break;
            }
            ++rounds;
            auto idx = std::size_t(std::min(int(ZorvUtils::Random() * float(count)), count - 1));
            const int f = rel[idx];
            // Going from f to f + 1 doubles the gun's worth, so it costs what the gun is worth
            // now; a pick that is too dear just uses up a round.
            const int cost = 1 << (f - 1);
            if (budget >= cost) {
                rel[idx] = f + 1;
                budget -= cost;
            }
        }
    } else {
        // Step 1 would otherwise map to level top - k, which is 0 or less here; with this k the
        // whole pile comes out at level 1.
        k = top - 1;
    }
    boxGuns.clear();
    // Step k + 1 maps to top itself and step 1 to top - k.
    for (int f : rel) boxGuns.push_back(top + f - k - 1);
    setNum(count);
}

int supplyBoxData::popAGun() {
    if (_number <= 0 || boxGuns.empty()) return 0;
    const int gun = boxGuns.back();
    boxGuns.pop_back();
    // Comes after the gun is taken out, since a count of 0 clears the list.
    setNum(_number - 1);
    return gun;
}

void supplyBoxData::setNum(int value) {
    _number = value;
    if (_labelNum) _labelNum->setText(std::to_string(value));
    if (value <= 0) {
        boxGuns.clear();
        isOpen = false;
        MessageCenter::_Instance().SendMsg(msg::UI_supplyBoxOpenAll);
    }
}
