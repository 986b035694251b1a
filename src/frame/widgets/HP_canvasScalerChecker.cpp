/*
 * On a screen that isFatScreen accepts, Awake sets the match value to 1, so height alone decides
 * the scale; otherwise the scaler keeps its settings.
 */
#include "frame/widgets/HP_canvasScalerChecker.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "frame/pages/UIHelper.h"

ZORV_REGISTER_COMPONENT(HP_canvasScalerChecker)

void HP_canvasScalerChecker::Awake() {
    if (!UIHelper::isFatScreen()) return;
    if (auto* scaler = gameObject().GetComponent<engine::CanvasScaler>()) scaler->setMatchWidthOrHeight(1.0f);
}
