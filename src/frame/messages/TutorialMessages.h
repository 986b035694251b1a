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

// No payload: the pointer's mask fades, then the mask and the text panel go.
inline constexpr const char* UI_tutorial_fade_mask = "UI_tutorial_fade_mask";
// No payload: the pointer's mask fades and stays.
inline constexpr const char* UI_tutorial_fade_maskOnly = "UI_tutorial_fade_maskOnly";
// No payload: the overlay goes.
inline constexpr const char* UI_tutorial_hide = "UI_tutorial_hide";
// engine::GameObject*, a rect the mask's hole follows.
inline constexpr const char* UI_tutorial_mask = "UI_tutorial_mask";
// ZORV_DIRECTION, the side of the hole the text panel takes.
inline constexpr const char* UI_tutorial_desc_direction = "UI_tutorial_desc_direction";
// FINGER_EMOTION, whether the finger taps or drags.
inline constexpr const char* UI_tutorial_finger_emotion = "UI_tutorial_finger_emotion";
// int, the finger's turn in whole degrees.
inline constexpr const char* UI_tutorial_finger_angle = "UI_tutorial_finger_angle";
// glm::vec2, the finger's scale (x -1 mirrors it).
inline constexpr const char* UI_tutorial_finger_direction = "UI_tutorial_finger_direction";
// std::string, the step's text (already localised).
inline constexpr const char* UI_tutorial_text = "UI_tutorial_text";
// bool: whether the text shows at all.
inline constexpr const char* UI_tutorial_text_visible = "UI_tutorial_text_visible";
// bool: the text goes in the speech bubble rather than the panel.
inline constexpr const char* UI_bubble_visible = "UI_bubble_visible";
// ZORV_DIRECTION, the way the bubble points (LEFT or RIGHT).
inline constexpr const char* UI_bubble_direction = "UI_bubble_direction";
// bool: the pointing finger shows or hides.
inline constexpr const char* UI_tutorial_finger_visible = "UI_tutorial_finger_visible";
// bool: the overlay shows its pointer only.
inline constexpr const char* UI_tutorial_showOnly = "UI_tutorial_showOnly";

}  // namespace msg
