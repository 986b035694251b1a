/*
 * Drives the fill amount of an image, which is either wired by reference or found on the same
 * object at Awake.
 */
#include "frame/widgets/HP_progressH.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RefVisitor.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"

ZORV_REGISTER_COMPONENT(HP_progressH)

void HP_progressH::visitRefs(engine::RefVisitor& v) { v.ref("progressBar", progressBar); }

void HP_progressH::Awake() {
    if (!progressBar) progressBar = gameObject().GetComponent<engine::Image>();
    if (!progressBar) return;
    progressBar->setFillMethod(engine::Image::FillMethod::Horizontal);
    progressBar->setFillOrigin(0);
    isInit = true;
}

void HP_progressH::SetProgressValue(float value, bool withAction) {
    if (!progressBar) return;
    engine::Image* bar = progressBar;
    // A tween still running would overwrite the new value. It can be found by the bar because
    // SetTarget below registers it so.
    engine::DOKill(bar);
    if (!withAction) {
        bar->setFillAmount(value);
        return;
    }
    engine::To<float>([bar] { return bar->fillAmount(); }, [bar](float f) { bar->setFillAmount(f); }, value, 0.3f)
        .SetTarget(bar)
        .SetOwner(bar->lifetime());
}
