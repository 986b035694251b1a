#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"
#include "frame/pages/UIBase.h"
#include "support/GameHarness.h"

namespace testsupport {

// Taps the middle of one page's own child by its name (other pages may have children
// of the same name, so a global name lookup could hit the wrong one).
inline bool tapOn(GameHarness& h, UIBase* page, const char* child) {
    engine::GameObject* o = page ? page->findChild(child) : nullptr;
    if (!o || !o->activeInHierarchy() || !o->rectTransform()) {
        ADD_FAILURE() << "no active " << child;
        return false;
    }
    engine::UI::layout();
    glm::vec3 w[4];
    o->rectTransform()->GetWorldCorners(w);
    const glm::vec2 c = (glm::vec2(w[0]) + glm::vec2(w[2])) * 0.5f;
    float s = 1;
    for (engine::Canvas* cv : engine::Canvas::ordered())
        if (cv->isRootCanvas()) {
            s = cv->scaleFactor();
            break;
        }
    // Script points are reference pixels from the top-left.
    const glm::vec2 p{c.x / s, (engine::UI::screenSize().y - c.y) / s};
    return h.tap(std::to_string(p.x) + "," + std::to_string(p.y));
}

}  // namespace testsupport
