/*
 * Gives sender and listener of a level message one shared constant, so a mistyped name fails to
 * compile instead of silently matching no listener. The constants are passed to MessageCenter, in
 * some cases with a KeyAndValue that carries the data.
 */
#pragma once

// Message names of the shooting level's model, targets and round population.
namespace NewLevelMessages {
// Model
inline constexpr const char* nl_game_level_start = "nl_game_level_start";
// Sent for both REVIVE and X_REVIVE; a listener must ask the model's state to tell them apart.
inline constexpr const char* nl_game_level_try_revive = "nl_game_level_try_revive";
inline constexpr const char* nl_game_level_revive_start = "nl_game_level_revive_start";
// When this arrives the state is already SHOOTING again, not ROUND_OVER.
inline constexpr const char* nl_game_level_roundDone = "nl_game_level_roundDone";
inline constexpr const char* nl_game_level_over = "nl_game_level_over";
inline constexpr const char* nl_refill = "nl_refill";
// Carries finished rich text with the colour in it, not a number.
inline constexpr const char* nl_clip = "nl_clip";
inline constexpr const char* nl_level_timer = "nl_level_timer";
// Follows nl_level_timer for the seconds 5 down to 1, but not for 0.
inline constexpr const char* nl_level_timing = "nl_level_timing";
inline constexpr const char* nl_level_targetScoreSet = "nl_level_targetScoreSet";
// Targets
inline constexpr const char* nl_onCheckShowNumberBlood = "nl_onCheckShowNumberBlood";
inline constexpr const char* nl_UI_del_blood = "nl_UI_del_blood";
inline constexpr const char* nl_UI_gem_reward = "nl_UI_gem_reward";
inline constexpr const char* nl_beforeLastTargetKill = "nl_beforeLastTargetKill";
inline constexpr const char* nl_check_last_of_carrier = "nl_check_last_of_carrier";
inline constexpr const char* nl_onKillOneTarget = "nl_onKillOneTarget";
inline constexpr const char* nl_check_round_over = "nl_check_round_over";
inline constexpr const char* nl_onCheckHaveTargetScreen = "nl_onCheckHaveTargetScreen";
inline constexpr const char* nl_onTargetInScreen = "nl_onTargetInScreen";
inline constexpr const char* nl_onPopShowATarget = "nl_onPopShowATarget";
// Driver, aim, camera, reload display and pools
inline constexpr const char* UI_addMask = "UI_addMask";
inline constexpr const char* nl_UI_flash = "nl_UI_flash";
inline constexpr const char* nl_game_level_abort_revive = "nl_game_level_abort_revive";
inline constexpr const char* nl_game_level_entry = "nl_game_level_entry";
inline constexpr const char* nl_offTouchTip = "nl_offTouchTip";
inline constexpr const char* nl_onHideTip = "nl_onHideTip";
inline constexpr const char* nl_onShowTip = "nl_onShowTip";
inline constexpr const char* nl_onTouchTip = "nl_onTouchTip";
inline constexpr const char* nl_refill_done = "nl_refill_done";
inline constexpr const char* nl_removeRefillState = "nl_removeRefillState";
inline constexpr const char* nl_resumeAll = "nl_resumeAll";
inline constexpr const char* nl_round_change_done = "nl_round_change_done";
// Sent once the broken obstacle has been hidden or given up for destruction, so after its break
// animation if it has one.
inline constexpr const char* nl_scene_hit_x_target = "nl_scene_hit_x_target";
// The value is a GameObject pointer under an empty key, as with pool_recycle_hole; a receiver has
// to cast to exactly that type.
inline constexpr const char* pool_recycle_glow = "pool_recycle_glow";
inline constexpr const char* pool_recycle_hole = "pool_recycle_hole";
}  // namespace NewLevelMessages
