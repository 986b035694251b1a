#pragma once
#include <cstdint>
#include <string>

#include "engine/math/BigInteger.h"
#include "frame/pages/ITEMType.h"

// The price checks of the buy buttons and the reward pop-ups every page that pays opens.
class RewardHelper {
public:
    // True when the player has at least money; otherwise opens "GoldGetPage" and false.
    static bool checkMoneyEnough(const engine::BigInteger& money);
    // True when the player has at least gem gems; otherwise the "not enough gems" toast and false.
    static bool checkGemEnough(int32_t gem);
    // Reward pop-up for one currency: "GetItemPage" shows num as gems (ITEM_GEM) or money
    // (ITEM_GOLD), the cheer plays and the matching coin or gem burst starts. It shows;
    // the caller has already paid.
    static void showGetItemPage(ITEMType type, const engine::BigInteger& num);
    // The same for gems and money together, both bursts.
    static void showGetItemPageDouble(int32_t gemNum, const engine::BigInteger& moneyNum);
    // "AgainRewardPage" offering gemNum more gems for a video; param is the video's watch
    // point ("unknow" when empty).
    static void showAgainAward(int32_t gemNum, const std::string& param = "unknow");
};
