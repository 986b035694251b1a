#pragma once

// Pictures of the shooting range: the paper ring target, its rail and gears, the five
// sights, bullet holes, the big gem and its fragments, and the fire controls.
class RangeSprites {
public:
    static void registerAll();
};
