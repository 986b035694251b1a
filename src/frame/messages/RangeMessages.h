#pragma once

// Message names of the shooting range and its combo-gun lesson. Payloads as the comments
// say; the hit feedback, the countdown and the pause answers are in ModeMessages.h.
namespace msg {

// ---- Round flow
// No payload: a round starts (the clock, the target and the sight set off).
inline constexpr const char* shoot_start = "shoot_start";
// No payload: the round (or the bonus) is over.
inline constexpr const char* range_over = "range_over";
// bool, true after a doubled collect: the result page closed, the range is left.
inline constexpr const char* UI_range_removeResult = "UI_range_removeResult";
// No payload: the bonus gem round starts.
inline constexpr const char* UI_showTargetBigGem = "UI_showTargetBigGem";
// No payload: the combo-gun lesson is over and the round may start.
inline constexpr const char* comboGunGuideComplete = "comboGunGuideComplete";
// No payload: the pause page opened over a mode.
inline constexpr const char* UI_pause_start = "UI_pause_start";
// No payload: the ring target stops.
inline constexpr const char* stop = "stop";

// ---- Fire control and sight
// int 0 or no payload: one shot.
inline constexpr const char* shoot_fire = "shoot_fire";
// float 0..1, how far the combo grip is pulled down.
inline constexpr const char* shoot_press = "shoot_press";
// No payload: continuous fire stops (the clip ran dry).
inline constexpr const char* shoot_cancel = "shoot_cancel";
// No payload: reload.
inline constexpr const char* refill = "refill";
// std::string, the clip text (rich text).
inline constexpr const char* clip = "clip";
// glm::vec2, the world point a shot landed on the ring target.
inline constexpr const char* hit = "hit";
// No payload: a shot landed on the bonus gem.
inline constexpr const char* hitGem = "hitGem";
// No payload: the first lesson shot was fired, the target rolls on.
inline constexpr const char* tutorial_gun_shot_continue = "tutorial_gun_shot_continue";

// ---- The model's announcements
// int, seconds left.
inline constexpr const char* timer = "timer";
// int, the round's score.
inline constexpr const char* rangeScore = "rangeScore";
// std::string, the round's money as price text.
inline constexpr const char* rangeDollar = "rangeDollar";
// int, gems earned from the bonus gem.
inline constexpr const char* rangeGem = "rangeGem";
// int, the gem target score (0: none).
inline constexpr const char* targetGemScoreSet = "targetGemScoreSet";
// No payload: the gem target score was reached.
inline constexpr const char* targetScoreReach = "targetScoreReach";
// int, the combo count (from 1).
inline constexpr const char* combo = "combo";
// No payload: the run of tens broke.
inline constexpr const char* breakCombo = "breakCombo";
// float 0..1, the bonus gem's hit points left.
inline constexpr const char* UI_blood_changed = "UI_blood_changed";
// float opacity, or no payload (0.9): one more request to dim the range.
inline constexpr const char* UI_range_addMask = "UI_range_addMask";
// Any value or no payload (the fade's easing): one request fewer.
inline constexpr const char* UI_range_removeMask = "UI_range_removeMask";

// ---- The combo-gun lesson's practice range
// No payload: the practice sight starts drifting.
inline constexpr const char* shoot_start_demo = "shoot_start_demo";
// int 0 or no payload: one practice shot.
inline constexpr const char* shoot_fire_demo = "shoot_fire_demo";
// float 0..1, the practice pull.
inline constexpr const char* shoot_press_demo = "shoot_press_demo";
// No payload: practice fire stops.
inline constexpr const char* shoot_cancel_demo = "shoot_cancel_demo";
// glm::vec2, the world point a practice shot landed.
inline constexpr const char* hit_demo = "hit_demo";
// No payload: the practice is over (a strong held pull, or 30 s).
inline constexpr const char* shoot_over_demo = "shoot_over_demo";

}  // namespace msg
