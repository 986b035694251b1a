/*
 * Runs an endless chain of size tweens on the object's own rect: each finished tween starts the
 * next, from Start until OnDestroy kills the one in flight.
 */
#include "level/SpectrumHelper.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/TweenShortcuts.h"
#include "frame/core/ZorvUtils.h"

ZORV_REGISTER_COMPONENT(SpectrumHelper)

void SpectrumHelper::readFields(const engine::FieldReader& r) { r.get("maxHeight", maxHeight); }

void SpectrumHelper::Start() { jump(); }

void SpectrumHelper::jump() {
    engine::RectTransform* rect = gameObject().rectTransform();
    if (!rect) return;
    const glm::vec2 size = rect->sizeDelta();
    const float height = ZorvUtils::Random() * float(maxHeight);
    mJump = engine::DOSizeDelta(*rect, {size.x, height}, kJumpSeconds)
                .SetTarget(rect)
                .SetOwner(lifetime())
                .OnComplete([this] { jump(); });
}

// The completion callback captures a raw this, so the tween must not outlive the component.
void SpectrumHelper::OnDestroy() { mJump.Kill(); }
