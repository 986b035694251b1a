#pragma once

// Message names of the tutorial. Payloads as the comments say.
namespace msg {

// GUIDE_STEP, the step to show.
inline constexpr const char* UI_tutorial_trigger = "UI_tutorial_trigger";
// engine::GameObject*, what the pointer shows.
inline constexpr const char* UI_tutorial_show = "UI_tutorial_show";
// No payload.
inline constexpr const char* UI_tutorial_mask_remove = "UI_tutorial_mask_remove";
// bool, whether touches are blocked.
inline constexpr const char* UI_tutorial_BlockTouch = "UI_tutorial_BlockTouch";
// glm::vec3, the world points the finger moves between.
inline constexpr const char* UI_tutorial_finger_touchPos1 = "UI_tutorial_finger_touchPos1";
inline constexpr const char* UI_tutorial_finger_touchPos2 = "UI_tutorial_finger_touchPos2";
// No payload: the tutorial's page is up.
inline constexpr const char* GUIDE_UI_Ready = "GUIDE_UI_Ready";
// GUIDE_STEP, the step to show next.
inline constexpr const char* GUIDE_UI_helpTriggerNext = "GUIDE_UI_helpTriggerNext";
// No payload: the buy button's finger.
inline constexpr const char* UI_hide_guide_buy_finger = "UI_hide_guide_buy_finger";
inline constexpr const char* UI_check_guide_buy_finger = "UI_check_guide_buy_finger";

// No payload: the pointer's mask fades.
inline constexpr const char* UI_tutorial_fade_mask = "UI_tutorial_fade_mask";
// bool: the pointing finger shows or hides.
inline constexpr const char* UI_tutorial_finger_visible = "UI_tutorial_finger_visible";
// bool: the overlay shows its pointer only.
inline constexpr const char* UI_tutorial_showOnly = "UI_tutorial_showOnly";

// The overlay's set-up for a step or a page pointer (payload key null unless said).
// No payload: the overlay hides.
inline constexpr const char* UI_tutorial_hide = "UI_tutorial_hide";
// FINGER_EMOTION: the finger taps or drags.
inline constexpr const char* UI_tutorial_finger_emotion = "UI_tutorial_finger_emotion";
// int, whole degrees the finger is turned.
inline constexpr const char* UI_tutorial_finger_angle = "UI_tutorial_finger_angle";
// glm::vec2, the finger's scale (x = -1 mirrors it).
inline constexpr const char* UI_tutorial_finger_direction = "UI_tutorial_finger_direction";
// ZORV_DIRECTION, the side of the hole the description panel goes.
inline constexpr const char* UI_tutorial_desc_direction = "UI_tutorial_desc_direction";
// bool, whether the instruction text shows.
inline constexpr const char* UI_tutorial_text_visible = "UI_tutorial_text_visible";
// std::string, the instruction text itself (already localised).
inline constexpr const char* UI_tutorial_text = "UI_tutorial_text";
// bool, whether the text goes in the speech bubble rather than the panel.
inline constexpr const char* UI_bubble_visible = "UI_bubble_visible";
// ZORV_DIRECTION, the bubble's side.
inline constexpr const char* UI_bubble_direction = "UI_bubble_direction";

}  // namespace msg
