/*
 * Turns laid-out widgets into pixel boxes and measures colours inside them. screenBox() gives the
 * full rectangle, inkBox() narrows it to a label's text, and shareOfColour() samples a picture
 * within such a box. Boxes and pictures share the top-left origin, so the results combine without
 * conversion.
 */
#pragma once
#include <algorithm>
#include <ostream>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Picture.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

namespace testsupport {

// Where a widget is drawn, in the frame's pixels (top-left origin, y down).
struct ScreenBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    float cx() const { return (x0 + x1) * 0.5f; }
    float cy() const { return (y0 + y1) * 0.5f; }
    // Strict comparisons: boxes that merely share an edge do not overlap, whereas inside() accepts
    // shared edges.
    bool overlaps(const ScreenBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool inside(const ScreenBox& o) const { return x0 >= o.x0 && x1 <= o.x1 && y0 >= o.y0 && y1 <= o.y1; }
};

inline std::ostream& operator<<(std::ostream& os, const ScreenBox& b) {
    return os << "[" << b.x0 << "," << b.y0 << " - " << b.x1 << "," << b.y1 << "]";
}

inline ScreenBox screenBox(engine::GameObject* o) {
    if (!o || !o->rectTransform()) return {};
    // Brings pending layout changes up to date before the corners are read.
    engine::UI::layout();
    glm::vec3 w[4];
    o->rectTransform()->GetWorldCorners(w);
    const float h = engine::UI::screenSize().y;
    // World corners count y upwards, so it is flipped: on a 1280-pixel screen, y 100 becomes 1180.
    // Starting from a real corner keeps the origin out of the min/max below.
    ScreenBox b{w[0].x, h - w[0].y, w[0].x, h - w[0].y};
    for (const auto& c : w) {
        b.x0 = std::min(b.x0, c.x);
        b.x1 = std::max(b.x1, c.x);
        b.y0 = std::min(b.y0, h - c.y);
        b.y1 = std::max(b.y1, h - c.y);
    }
    return b;
}

// The part of a label that holds ink: its drawn width from the aligned side.
inline ScreenBox inkBox(engine::GameObject* o) {
    ScreenBox b = screenBox(o);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    if (!t) return b;
    // Text wider than its box is capped at the box width.
    const float w = std::min(b.width(), t->preferredWidth());
    if (t->hAlign() == engine::HAlign::Left) {
        b.x1 = b.x0 + w;
    } else if (t->hAlign() == engine::HAlign::Right) {
        b.x0 = b.x1 - w;
    } else {
        // Centred text spreads evenly: 80 pixels of text in a box from 0 to 200 gives 60 to 140.
        // The vertical extent stays that of the whole box.
        b.x0 = b.cx() - w / 2;
        b.x1 = b.x0 + w;
    }
    return b;
}

// The share of the box's pixels close to the colour.
inline float shareOfColour(const engine::Picture& pic, const ScreenBox& b, engine::Color c, int tolerance = 10) {
    int hit = 0, all = 0;
    // Leaves out the outermost pixels, where edges blend with the background: y from 10 to 20
    // samples rows 11 to 18.
    for (int y = int(b.y0) + 1; y < int(b.y1) - 1; ++y)
        for (int x = int(b.x0) + 1; x < int(b.x1) - 1; ++x) {
            // Pixels outside the picture count neither as hits nor in the total; if none remain,
            // the share is 0.
            if (x < 0 || y < 0 || x >= pic.width() || y >= pic.height()) continue;
            ++all;
            const engine::Color p = pic.pixel(x, y);
            const auto d = [](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)); };
            hit += d(p.r8(), c.r8()) <= tolerance && d(p.g8(), c.g8()) <= tolerance && d(p.b8(), c.b8()) <= tolerance;
        }
    return all ? float(hit) / float(all) : 0.0f;
}

}  // namespace testsupport
