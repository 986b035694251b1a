#pragma once
#include <functional>

// Short and long vibrations under the player's vibration setting.
class VibrationManager {
public:
    static constexpr int kLongMs = 400;
    static constexpr int kShortMs = 15;
    static void Vibrate(bool isLong);
    // Whether the player wants vibration; unset means on.
    static void setVibrationSettingQuery(std::function<bool()> query);
};
