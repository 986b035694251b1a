/*
 * Measures and places the children of a row or column, and holds the helpers that layout groups
 * share. Measuring climbs the tree: preferredSize asks preferredSizeOf about the children, which
 * in turn asks a nested group for its own preferredSize. Placing reaches one level down: place
 * reads the group's current rect and writes the children's rects through setChildRect. An outer
 * group therefore has to be placed before the groups inside it, or they work from an outdated
 * size.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"

ZORV_REGISTER_COMPONENT(engine::HorizontalLayoutGroup)
ZORV_REGISTER_COMPONENT(engine::VerticalLayoutGroup)
ZORV_REGISTER_COMPONENT(engine::LayoutElement)

namespace engine {

void LayoutGroup::readPadding(const FieldReader& r) {
    // "padding": one number for all sides, or [left, right, top, bottom].
    if (const nlohmann::json* p = r.raw("padding")) {
        if (p->is_number()) {
            float v = p->get<float>();
            padding = {v, v, v, v};
        } else if (p->is_array() && p->size() == 4 && std::all_of(p->begin(), p->end(), [](auto& x) { return x.is_number(); })) {
            padding = {(*p)[0].get<float>(), (*p)[1].get<float>(), (*p)[2].get<float>(), (*p)[3].get<float>()};
        } else {
            r.fail("padding", "expected a number or [left, right, top, bottom]");
        }
    }
    std::string a;
    if (r.get("childAlignment", a)) {
        // The index is cast to Alignment, so the names must stay in the order of that enum.
        static const char* names[] = {"upper-left", "upper-center", "upper-right", "middle-left", "middle-center",
                                      "middle-right", "lower-left", "lower-center", "lower-right"};
        auto it = std::find(std::begin(names), std::end(names), a);
        if (it == std::end(names)) r.fail("childAlignment", "unknown alignment '" + a + "'");
        else childAlignment = Alignment(it - std::begin(names));
    }
}

void LinearLayoutGroup::readFields(const FieldReader& r) {
    readPadding(r);
    r.get("spacing", spacing);
    r.get("controlWidth", childControlWidth);
    r.get("controlHeight", childControlHeight);
    r.get("expandWidth", childForceExpandWidth);
    r.get("expandHeight", childForceExpandHeight);
    r.get("reverse", reverseArrangement);
}

void LayoutElement::readFields(const FieldReader& r) {
    r.get("preferredWidth", preferredWidth);
    r.get("preferredHeight", preferredHeight);
    r.get("ignoreLayout", ignoreLayout);
}

std::vector<RectTransform*> LayoutGroup::layoutChildren() const {
    std::vector<RectTransform*> out;
    for (auto& ch : gameObject().children()) {
        if (!ch->activeSelf() || ch->destroyed()) continue;
        RectTransform* rt = ch->rectTransform();
        if (!rt) continue;
        // A disabled LayoutElement has no say, so its object is laid out as usual.
        if (auto* le = ch->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

glm::vec2 LayoutGroup::preferredSizeOf(const GameObject& obj) {
    glm::vec2 size{0, 0};
    if (const RectTransform* rt = obj.rectTransform()) size = rt->rect().size();
    // A nested group goes before text, and either replaces the plain rect size. LayoutElement
    // comes last and overrides each axis on its own, so a fixed width can go with a measured
    // height.
    if (auto* g = obj.GetComponent<LayoutGroup>(); g && g->enabled()) {
        size = g->preferredSize();
    } else if (auto* t = obj.GetComponent<Text>(); t && t->enabled()) {
        size = {t->preferredWidth(), t->preferredHeight()};
    }
    if (auto* le = obj.GetComponent<LayoutElement>(); le && le->enabled()) {
        if (le->preferredWidth >= 0) size.x = le->preferredWidth;
        if (le->preferredHeight >= 0) size.y = le->preferredHeight;
    }
    return size;
}

void LayoutGroup::setChildRect(RectTransform& child, float x, float y, float w, float h) {
    const glm::vec2 topLeft{0, 1};
    // With both anchors at the parent's top-left, the size delta is the size itself and the
    // position is measured from that corner.
    if (child.anchorMin() != topLeft || child.anchorMax() != topLeft) child.setAnchors(topLeft, topLeft);
    glm::vec2 size{w, h};
    // Here and below the setters are called only on a real change, so a settled layout writes
    // nothing.
    if (child.sizeDelta() != size) child.setSizeDelta(size);
    glm::vec2 p = child.pivot();
    // The position is that of the pivot, y up, hence the minus sign. For x 10, y 20, size 100 x 40
    // and a centred pivot it is (60, -40).
    glm::vec2 pos{x + p.x * w, -(y + (1 - p.y) * h)};
    if (child.anchoredPosition() != pos) child.setAnchoredPosition(pos);
}

float LayoutGroup::alignOffset(float free, bool horizontal) const {
    int a = int(childAlignment);
    // The enum is a 3 x 3 table read row by row: MiddleRight is 5, so 5 % 3 = 2 gives all the free
    // width and 5 / 3 = 1 half the free height. Negative free space works too: a centred block
    // that is 40 too long starts at -20 and sticks out equally on both sides.
    int step = horizontal ? a % 3 : a / 3;
    return free * float(step) * 0.5f;
}

glm::vec2 LinearLayoutGroup::preferredSize() const {
    auto kids = layoutChildren();
    float main = 0, cross = 0;
    for (RectTransform* rt : kids) {
        glm::vec2 current = rt->rect().size();
        glm::vec2 pref = preferredSizeOf(rt->gameObject());
        glm::vec2 s{childControlWidth ? pref.x : current.x, childControlHeight ? pref.y : current.y};
        // Lengths add up along the main axis, while the largest child sets the cross axis: a row
        // of 50 x 20 and 70 x 30 with spacing 10 needs 130 x 30 before padding.
        main += horizontal_ ? s.x : s.y;
        cross = std::max(cross, horizontal_ ? s.y : s.x);
    }
    // The test matters because size() is unsigned, and size() - 1 would wrap round for an empty
    // list.
    if (!kids.empty()) main += spacing * float(kids.size() - 1);
    glm::vec2 out = horizontal_ ? glm::vec2{main, cross} : glm::vec2{cross, main};
    return out + glm::vec2{padding.left + padding.right, padding.top + padding.bottom};
}

void LinearLayoutGroup::place() {
    const RectTransform* self = rectTransform();
    if (!self) return;
    auto kids = layoutChildren();
    if (kids.empty()) return;
    if (reverseArrangement) std::reverse(kids.begin(), kids.end());
    glm::vec2 area = self->rect().size();
    glm::vec2 inner{area.x - padding.left - padding.right, area.y - padding.top - padding.bottom};
    // From here on the code thinks in main and cross axes, so rows and columns share the same
    // steps.
    const float innerMain = horizontal_ ? inner.x : inner.y, innerCross = horizontal_ ? inner.y : inner.x;
    const bool controlMain = horizontal_ ? childControlWidth : childControlHeight;
    const bool controlCross = horizontal_ ? childControlHeight : childControlWidth;
    const bool expandMain = horizontal_ ? childForceExpandWidth : childForceExpandHeight;
    const bool expandCross = horizontal_ ? childForceExpandHeight : childForceExpandWidth;

    std::vector<glm::vec2> sizes;  // (main, cross)
    float total = spacing * float(kids.size() - 1);
    for (RectTransform* rt : kids) {
        glm::vec2 current = rt->rect().size();
        // Measuring can walk a whole subtree, so it is skipped when neither axis is controlled.
        glm::vec2 pref = controlMain || controlCross ? preferredSizeOf(rt->gameObject()) : current;
        float m = horizontal_ ? (controlMain ? pref.x : current.x) : (controlMain ? pref.y : current.y);
        float c = horizontal_ ? (controlCross ? pref.y : current.y) : (controlCross ? pref.x : current.x);
        // Expanding works only on an axis the group controls; otherwise the child keeps its
        // current size.
        if (controlCross && expandCross) c = innerCross;
        sizes.push_back({m, c});
        total += m;
    }
    // Spare room is shared equally, whatever the children's sizes: 300 inside with a total of 240
    // and three children adds 20 to each. Children that need more than the room are not shrunk.
    if (controlMain && expandMain && total < innerMain) {
        float extra = (innerMain - total) / float(kids.size());
        for (auto& s : sizes) s.x += extra;
        // Nothing is left over now, so the alignment offset along the main axis becomes 0.
        total = innerMain;
    }
    // A row reads left to right; a column top to bottom. Alignment places the block.
    float pos = alignOffset(innerMain - total, horizontal_);
    for (size_t i = 0; i < kids.size(); ++i) {
        // Across the main axis each child is aligned by itself, not as part of the block.
        float crossOffset = alignOffset(innerCross - sizes[i].y, !horizontal_);
        if (horizontal_)
            setChildRect(*kids[i], padding.left + pos, padding.top + crossOffset, sizes[i].x, sizes[i].y);
        else
            setChildRect(*kids[i], padding.left + crossOffset, padding.top + pos, sizes[i].y, sizes[i].x);
        // sizes holds (main, cross), so x is the step along the main axis for columns as well.
        pos += sizes[i].x + spacing;
    }
}

}  // namespace engine
