#pragma once
// Message names of the timed level (the conveyor level). Its last-seconds countdown
// ("level_timing") and the counted dim mask's removal ("UI_level_removeMask") are in
// ModeMessages.h. Payloads as the comments say.
namespace msg {
// ---- The level model's state changes; no payload.
inline constexpr const char* game_level_start = "game_level_start";
inline constexpr const char* game_level_try_revive = "game_level_try_revive";
inline constexpr const char* game_level_revive_start = "game_level_revive_start";
inline constexpr const char* game_level_over = "game_level_over";
// ---- The model's announcements
// std::string (key "level"): the level's title text.
inline constexpr const char* level_titleSet = "level_titleSet";
// int (key "timer"): seconds left.
inline constexpr const char* level_timer = "level_timer";
// std::string (key "score"): broken targets over all targets.
inline constexpr const char* level_targetScoreSet = "level_targetScoreSet";
// int: seconds to the next energy point.
inline constexpr const char* level_energy_recover_timer = "level_energy_recover_timer";
// ---- The sight
// glm::vec2 (key "hit"): the world point of one shot; every target tests it.
inline constexpr const char* game_level_hit = "game_level_hit";
// float (key "pos"): the world y the sight rests at.
inline constexpr const char* UI_aim_refreshPosY = "UI_aim_refreshPosY";
// ---- Pages over the level; no payload.
// The level page gets ready again (entry panel).
inline constexpr const char* game_level_entry = "game_level_entry";
inline constexpr const char* game_level_do_revive = "game_level_do_revive";
inline constexpr const char* game_level_abort_revive = "game_level_abort_revive";
inline constexpr const char* game_level_restart = "game_level_restart";
// The level page closes.
inline constexpr const char* UI_level_removeResult = "UI_level_removeResult";
// float opacity or no payload: one more request to dim the level (counted).
inline constexpr const char* UI_level_addMask = "UI_level_addMask";
// float or no payload: the reload's dimming, not counted.
inline constexpr const char* UI_level_addMask2 = "UI_level_addMask2";
inline constexpr const char* UI_level_removeMask2 = "UI_level_removeMask2";
}  // namespace msg
