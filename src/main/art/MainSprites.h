#pragma once

// The procedural pictures of the main screen ("UI/main/..."): icons, the supply box,
// the plane, light rays, the finger, the muzzle flash and casings. Registered once
// when the game library loads; a PNG at the same path under assets/ is not needed.
class MainSprites {
public:
    static void registerAll();
};
