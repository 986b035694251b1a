/*
 * Awake records the resting x before anything moves, and Start uses it as the slide's end point.
 */
#include "frame/widgets/UI_CDSlider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenShortcuts.h"

ZORV_REGISTER_COMPONENT(UI_CDSlider)

void UI_CDSlider::Awake() {
    mTimeCDView = gameObject().rectTransform();
    if (mTimeCDView) mTimeCDX = mTimeCDView->anchoredPosition().x;
}

void UI_CDSlider::Start() {
    if (!mTimeCDView) return;
    const float width = mTimeCDView->rect().width;
    // With a resting x of 100 and a width of 200, the slide starts at 300.
    mTimeCDView->setAnchoredPosition(mTimeCDX + width, mTimeCDView->anchoredPosition().y);
    engine::DOAnchorPosX(*mTimeCDView, mTimeCDX, 1.0f).SetEase(engine::Ease::OutBack);
}
