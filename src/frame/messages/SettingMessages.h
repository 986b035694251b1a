#pragma once

// Message names of the settings; each carries a bool, the setting's new value. The
// settings page's switch objects are named after them.
namespace msg {

inline constexpr const char* voice = "voice";
inline constexpr const char* vibration = "vibration";
inline constexpr const char* optimiTouch = "optimiTouch";
inline constexpr const char* isShake = "isShake";

}  // namespace msg
