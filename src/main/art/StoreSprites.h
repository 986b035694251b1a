#pragma once

// Pictures of the store, unlock page, feature bar and advert placeholders:
// close and play buttons, the video mark, the question mark and the lock plate.
class StoreSprites {
public:
    static void registerAll();
};
