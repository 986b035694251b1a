/*
 * Shows one gun property as a number and a bar, set independently of each other and each skipped
 * when its widget is not bound. The bar is filled by changing only the width of the thumb.
 */
#include "main/store/sub_gunProperty.h"

#include <algorithm>
#include <sstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/RectTransform.h"
#include "engine/core/RefVisitor.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

ZORV_REGISTER_COMPONENT(sub_gunProperty)

void sub_gunProperty::visitRefs(engine::RefVisitor& v) {
    v.ref("mLabelNum", mLabelNum);
    v.ref("mProgressThumb", mProgressThumb);
}

void sub_gunProperty::readFields(const engine::FieldReader& r) { r.get("mProgressMaxWidth", mProgressMaxWidth); }

void sub_gunProperty::setPropertyValue(float num) {
    if (!mLabelNum) return;
    // std::to_string would give 0.500000 for 0.5, so the float goes through a stream.
    std::ostringstream s;
    s << num;  // the shortest form: 0.5, 12, 1.25
    mLabelNum->setText(s.str());
}

void sub_gunProperty::setPropertyValue(int num) {
    if (mLabelNum) mLabelNum->setText(std::to_string(num));
}

void sub_gunProperty::setProgress(float prg, bool withAction) {
    if (!mProgressThumb) return;
    engine::RectTransform* rt = mProgressThumb->gameObject().rectTransform();
    if (!rt) return;
    const float width = std::clamp(prg, 0.0f, 1.0f) * mProgressMaxWidth;
    // A fill still running would keep writing its own width over the new one, so it is stopped
    // before the size is read. A prg of 0.5 with a full width of 294 gives 147.
    engine::DOKill(static_cast<engine::Transform*>(rt));
    const glm::vec2 size = rt->sizeDelta();
    if (!withAction) {
        rt->setSizeDelta({width, size.y});
        return;
    }
    engine::DOSizeDelta(*rt, {width, size.y}, kFillSeconds).SetEase(engine::Ease::OutSine);
}
