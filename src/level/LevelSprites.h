#pragma once

// The level's painted pictures: sight rings, the countdown dial.
class LevelSprites {
public:
    static void registerAll();
};
