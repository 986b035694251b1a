#pragma once

// Message names of the shooting level, the range and the timed level. Payloads as the
// comments say.
namespace msg {

// The range's hit feedback; no payload.
inline constexpr const char* tenHit = "tenHit";
inline constexpr const char* ring = "ring";
inline constexpr const char* miss = "miss";
// int, seconds left: the last-seconds countdown of the range, the level and the timed level.
inline constexpr const char* timing = "timing";
inline constexpr const char* nl_level_timing = "nl_level_timing";
inline constexpr const char* level_timing = "level_timing";
// No payload: the pause page's buttons.
inline constexpr const char* UI_pause_continue = "UI_pause_continue";
inline constexpr const char* UI_pause_restart = "UI_pause_restart";
inline constexpr const char* UI_pause_exit = "UI_pause_exit";
// No payload: a page over a mode closed and takes its dimming away.
inline constexpr const char* UI_removeMask = "UI_removeMask";
inline constexpr const char* UI_level_removeMask = "UI_level_removeMask";

}  // namespace msg
