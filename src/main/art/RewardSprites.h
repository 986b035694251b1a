#pragma once

// Pictures of the reward pages: the large gift, speed and crate art, coin and gem piles,
// the "free" burst, the clock of the gift countdown and the energy cell.
class RewardSprites {
public:
    static void registerAll();
};
