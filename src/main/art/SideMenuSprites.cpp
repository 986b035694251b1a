/*
 * Paints the side menu's small pictures in code and offers them to SpritePainters under
 * "UI/side/..." paths. The painters return a square Picture by value, laid out in fractions of the
 * side while outline widths are fixed pixels. A static initialiser triggers the registration.
 */
#include "main/art/SideMenuSprites.h"

#include <cmath>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Picture.h"
#include "engine/render/SpritePainters.h"

namespace {

using engine::Color;
using engine::Paint;
using engine::Picture;
namespace sh = engine::shapes;

// Text that does not parse as a colour becomes white.
Color hex(const char* h) { return engine::Color::fromHex(h).value_or(Color::white()); }

constexpr float kPi = 3.14159265f;

// A chunky chevron pointing right; the tab turns it to point the way the panel will go.
Picture arrow(int size) {
    const float s = float(size);
    Picture p(size, size);
    // The last corner, at x = 0.6 and half height, is the notch that turns a solid arrowhead into
    // a chevron.
    p.fillOutlined(sh::polygon({{s * 0.24f, s * 0.1f}, {s * 0.5f, s * 0.1f}, {s * 0.88f, s * 0.5f},
                                {s * 0.5f, s * 0.9f}, {s * 0.24f, s * 0.9f}, {s * 0.6f, s * 0.5f}}),
                   Paint::vertical(hex("#ffffff"), hex("#c9d3ea"), 0, s), 4, hex("#141b2e"));
    return p;
}

// A cog with eight teeth around a hole.
Picture gear(int size) {
    const float s = float(size), c = s / 2;
    Picture p(size, size);
    std::vector<glm::vec2> rim;
    constexpr int kTeeth = 8;
    // Four corners per tooth, 32 in all and 11.25 degrees apart. Corners 1 and 2 of a group lie on
    // the outer radius, 0 and 3 on the inner one, which gives flat tops and flat gaps.
    for (int i = 0; i < kTeeth * 4; ++i) {
        const float a = float(i) * 2 * kPi / float(kTeeth * 4) - kPi / 2;
        const float r = (i % 4 == 1 || i % 4 == 2) ? c * 0.92f : c * 0.72f;
        rim.push_back({c + r * std::cos(a), c + r * std::sin(a)});
    }
    // Cutting the hole out of the shape, rather than painting over it, leaves it see-through.
    auto cog = sh::subtract(sh::polygon(rim), sh::circle(c, c, c * 0.28f));
    p.fillOutlined(cog, Paint::vertical(hex("#e3e9f7"), hex("#8a9bc4"), 0, s), 4, hex("#141b2e"));
    return p;
}

// A desk calendar with a red header and a green tick: today's sign-in.
Picture calendar(int size) {
    const float s = float(size);
    Picture p(size, size);
    const Color outline = hex("#141b2e");
    p.fillOutlined(sh::roundedRect(s * 0.1f, s * 0.16f, s * 0.8f, s * 0.76f, s * 0.1f), Paint::solid(hex("#ffffff")), 4,
                   outline);
    // Shares the page's left, top and width, so it covers the upper part of the page exactly.
    p.fillOutlined(sh::roundedRect(s * 0.1f, s * 0.16f, s * 0.8f, s * 0.24f, s * 0.08f), Paint::solid(hex("#e5484d")), 4,
                   outline);
    for (float x : {0.3f, 0.7f})
        p.fillOutlined(sh::roundedRect(s * (x - 0.05f), s * 0.06f, s * 0.1f, s * 0.2f, s * 0.05f),
                       Paint::solid(hex("#c9d3ea")), 3, outline);
    p.fillOutlined(sh::polygon({{s * 0.28f, s * 0.62f}, {s * 0.38f, s * 0.54f}, {s * 0.46f, s * 0.64f},
                                {s * 0.66f, s * 0.46f}, {s * 0.74f, s * 0.54f}, {s * 0.46f, s * 0.8f}}),
                   Paint::solid(hex("#45c45a")), 3, hex("#145c22"));
    return p;
}

// Initialising this constant performs the registration; its value is not used.
[[maybe_unused]] const bool kRegistered = [] {
    SideMenuSprites::registerAll();
    return true;
}();

}  // namespace

void SideMenuSprites::registerAll() {
    using engine::SpritePainters;
    // The arrow's path stands for all three, so a repeated call adds nothing.
    if (SpritePainters::has("UI/side/arrow")) return;
    SpritePainters::add("UI/side/arrow", [] { return arrow(48); });
    SpritePainters::add("UI/side/gear", [] { return gear(72); });
    SpritePainters::add("UI/side/calendar", [] { return calendar(72); });
}
