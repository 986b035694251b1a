/*
 * Resizes a rect to its content's preferred size on the axes set to PreferredSize. The preference
 * comes from an enabled layout group, else from an enabled text, else from the rect's current
 * size, and is written as a sizeDelta.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

ZORV_REGISTER_COMPONENT(engine::ContentSizeFitter)

namespace engine {

void ContentSizeFitter::readFields(const FieldReader& r) {
    auto fitOf = [&](const char* key, Fit& out) {
        std::string v;
        // A missing key keeps the current mode.
        if (!r.get(key, v)) return;
        if (v == "preferred") out = Fit::PreferredSize;
        else if (v == "unconstrained") out = Fit::Unconstrained;
        else r.fail(key, "expected preferred or unconstrained");
    };
    fitOf("horizontal", horizontalFit);
    fitOf("vertical", verticalFit);
}

void ContentSizeFitter::fit() {
    RectTransform* rt = rectTransform();
    if (!rt || (horizontalFit == Fit::Unconstrained && verticalFit == Fit::Unconstrained)) return;
    glm::vec2 pref = rt->rect().size();
    if (auto* g = gameObject().GetComponent<LayoutGroup>(); g && g->enabled()) pref = g->preferredSize();
    else if (auto* t = gameObject().GetComponent<Text>(); t && t->enabled()) {
        // Width first: a wrapping text's height depends on it.
        if (horizontalFit == Fit::PreferredSize) pref.x = t->preferredWidth();
        pref.y = 0;
    }
    RectTransform::Rect pr = rt->parentRect();
    // sizeDelta is the size beyond the span of the anchors, so the span is subtracted: anchors 0
    // to 1 in a parent 400 wide with a preferred width of 300 give -100.
    glm::vec2 anchorSpan = (rt->anchorMax() - rt->anchorMin()) * glm::vec2(pr.width, pr.height);
    glm::vec2 delta = rt->sizeDelta();
    if (horizontalFit == Fit::PreferredSize) delta.x = pref.x - anchorSpan.x;
    // Must be set before preferredHeight is called below; the comparison skips writes that change
    // nothing.
    if (delta != rt->sizeDelta()) rt->setSizeDelta(delta);
    if (verticalFit == Fit::PreferredSize) {
        if (auto* t = gameObject().GetComponent<Text>(); t && t->enabled() && !gameObject().GetComponent<LayoutGroup>())
            pref.y = t->preferredHeight();
        delta.y = pref.y - anchorSpan.y;
        if (delta != rt->sizeDelta()) rt->setSizeDelta(delta);
    }
}

}  // namespace engine
