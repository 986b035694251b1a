#pragma once

// Pictures of the reward pop-ups: the energy cell.
class RewardSprites {
public:
    static void registerAll();
};
