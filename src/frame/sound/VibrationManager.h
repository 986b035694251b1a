#pragma once
#include <functional>

// Short and long vibrations under the player's vibration setting.
class VibrationManager {
public:
    static constexpr int kLongMs = 400;
    static constexpr int kShortMs = 15;
    static void Vibrate(bool isLong);
};
