/*
 * Shows a target's picture, hit area and blood bar from values that arrive by method name. Blood
 * and its maximum come separately, so both are kept and the bar is redrawn after either.
 */
#include "timedlevel/TargetRowView.h"

#include <any>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/RefVisitor.h"
#include "engine/ui/Image.h"

ZORV_REGISTER_COMPONENT(TargetRowView)

void TargetRowView::visitRefs(engine::RefVisitor& v) {
    v.ref("mImage", mImage);
    v.ref("mShootArea", mShootArea);
    v.ref("mBloodThumb", mBloodThumb);
}

void TargetRowView::methods(engine::MethodSink& m) {
    m.add("SetImage", [this](const std::any& v) {
        // std::any_cast throws if the sender boxed another type.
        if (mImage) mImage->setSprite(std::any_cast<std::string>(v));
    });
    m.add("SetShootArea", [this](const std::any& v) {
        const glm::vec2 area = std::any_cast<glm::vec2>(v);
        if (auto* rt = mShootArea ? mShootArea->gameObject().rectTransform() : nullptr) rt->setSizeDelta(area);
    });
    m.add("SetBlood", [this](const std::any& v) {
        blood = std::any_cast<float>(v);
        showBlood();
    });
    m.add("SetMaxBlood", [this](const std::any& v) {
        maxBlood = std::any_cast<float>(v);
        showBlood();
    });
}

void TargetRowView::showBlood() {
    // Blood 30 of 40 fills 0.75. Until a maximum arrives the bar is empty, which also avoids
    // dividing by zero.
    if (mBloodThumb) mBloodThumb->setFillAmount(maxBlood > 0 ? blood / maxBlood : 0.0f);
}
