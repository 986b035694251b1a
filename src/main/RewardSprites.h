#pragma once

// Pictures of the reward pages: the large gift, speed and crate art, coin and gem piles,
// the "free" burst and the clock of the gift countdown.
class RewardSprites {
public:
    static void registerAll();
};
