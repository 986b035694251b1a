#pragma once

// Pictures of the timed level: the eleven target materials, the belt and its frame.
class TimedLevelSprites {
public:
    static void registerAll();
};
