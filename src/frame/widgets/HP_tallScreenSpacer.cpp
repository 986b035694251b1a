/*
 * Works out the wanted shift on each LateUpdate and moves the object only when it differs from the
 * shift already applied.
 */
#include "frame/widgets/HP_tallScreenSpacer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

ZORV_REGISTER_COMPONENT(HP_tallScreenSpacer)

void HP_tallScreenSpacer::readFields(const engine::FieldReader& r) { r.get("share", share_); }

void HP_tallScreenSpacer::apply() {
    auto* rt = gameObject().rectTransform();
    const glm::vec2 screen = engine::UI::screenSize();
    if (!rt || screen.x <= 0) return;
    // Layout units: the layouts are 720 wide.
    const float height = screen.y * 720.0f / screen.x;
    // A 1080 x 2400 screen is 1600 units high, 320 extra, so a share of 0.5 gives 160.
    const float want = std::round(std::max(0.0f, height - kDesignHeight) * share_);
    if (want == applied_) return;
    // Only the difference is added, so going from 160 to 100 raises the object by 60.
    rt->setAnchoredPosition(rt->anchoredPosition() - glm::vec2(0, want - applied_));
    applied_ = want;
}
