#pragma once

// Pictures the frame paints itself (the screen background).
class FrameSprites {
public:
    // Idempotent.
    static void registerAll();
};
