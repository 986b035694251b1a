#pragma once

// The level's painted pictures: sight rings, the bullet case.
class LevelSprites {
public:
    static void registerAll();
};
