#pragma once
#include <string>

#include "engine/math/BigInteger.h"

// The reward pop-ups the sign-in and offline pages open after a grant.
class RewardPopups {
public:
    static void showGems(int gems);
    static void showMoney(const engine::BigInteger& money);
    // The again-reward page offering gems once more for a video watched at watchPoint.
    static void showAgainAward(int gems, const std::string& watchPoint);
};
