/*
 * Paints the reward pages' pictures in code and offers them to SpritePainters under
 * "UI/reward/..." paths. Each painter makes a square Picture from a side length and writes nearly
 * all coordinates as fractions of that side, so one drawing serves other sizes. Shapes are laid
 * down back to front, which makes the order of the fill calls part of the picture; y grows
 * downward. A static initialiser calls registerAll, which hands over small functions rather than
 * finished pictures.
 */
#include "main/art/RewardSprites.h"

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

// Falls back to white when the text does not parse as a colour, so a mistyped code shows up as a
// white area instead of stopping the drawing.
Color hex(const char* h) { return engine::Color::fromHex(h).value_or(Color::white()); }
constexpr float kPi = 3.14159265f;

// Gives points * 2 corners that alternate between the outer and the inner radius, starting with an
// outer tip. Five points make ten corners, 36 degrees apart. The extra turn is in radians.
std::vector<glm::vec2> starPoints(float cx, float cy, float outer, float inner, int points, float turn = 0) {
    std::vector<glm::vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        const float r = (i % 2 == 0) ? outer : inner;
        // Starting at -pi/2 puts the first tip straight up, because y grows downward. For five
        // points, i = 0 is at -90 degrees on the outer radius and i = 1 at -54 degrees on the
        // inner one.
        const float a = -kPi / 2 + turn + float(i) * kPi / float(points);
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return out;
}

// Gift box with lid, ribbon and bow, big enough to be the page's hero picture.
Picture giftBox(int size) {
    const float s = float(size);
    Picture p(size, size);
    const Color line = hex("#141b2e");
    const float o = s * 0.025f;
    // The gradient gets the same top and bottom as the shape (0.44 and 0.94), so both end colours
    // are reached. Move the box and these two numbers must move with it.
    p.fillOutlined(sh::roundedRect(s * 0.14f, s * 0.44f, s * 0.72f, s * 0.5f, s * 0.05f),
                   Paint::vertical(hex("#ff6f8e"), hex("#c9303a"), s * 0.44f, s * 0.94f), o, line);
    // The lid ends at 0.47 while the body begins at 0.44, so painting it second hides the body's
    // top edge.
    p.fillOutlined(sh::roundedRect(s * 0.08f, s * 0.3f, s * 0.84f, s * 0.17f, s * 0.05f),
                   Paint::vertical(hex("#ff9ab0"), hex("#ff5f7e"), s * 0.3f, s * 0.47f), o, line);
    // A faint shadow that starts exactly where the lid ends, 0.3 + 0.17 = 0.47.
    p.fillRoundedRect(s * 0.14f, s * 0.47f, s * 0.72f, s * 0.05f, 0, Paint::solid(Color{0, 0, 0, 0.18f}));
    // Painted after lid, body and shadow, so that the ribbon runs unbroken from 0.3 down to 0.94.
    p.fillOutlined(sh::roundedRect(s * 0.43f, s * 0.3f, s * 0.14f, s * 0.64f, 2),
                   Paint::vertical(hex("#ffe680"), hex("#f0b400"), s * 0.3f, s * 0.94f), o * 0.6f, hex("#7a5200"));
    // The two bow loops mirror each other about x = 0.5 (0.22 with 0.78, 0.2 with 0.8) and meet at
    // one point, which the knot below then covers.
    p.fillOutlined(sh::polygon({{s * 0.5f, s * 0.3f}, {s * 0.22f, s * 0.1f}, {s * 0.2f, s * 0.3f}}),
                   Paint::solid(hex("#ffd23f")), o * 0.8f, hex("#7a5200"));
    p.fillOutlined(sh::polygon({{s * 0.5f, s * 0.3f}, {s * 0.78f, s * 0.1f}, {s * 0.8f, s * 0.3f}}),
                   Paint::solid(hex("#ffd23f")), o * 0.8f, hex("#7a5200"));
    p.fillOutlined(sh::circle(s * 0.5f, s * 0.29f, s * 0.06f), Paint::solid(hex("#ffe680")), o * 0.8f, hex("#7a5200"));
    p.fill(sh::ellipse(s * 0.26f, s * 0.6f, s * 0.05f, s * 0.1f), Paint::solid(Color{1, 1, 1, 0.25f}));
    return p;
}

// A pile of three stacked coins or gems, drawn from the currency's colours.
Picture coinPile(int size) {
    const float s = float(size);
    Picture p(size, size);
    const float r = s * 0.22f;
    // Captures the picture and the sizes by reference, which holds because the lambda is used only
    // inside this function.
    auto coin = [&](float cx, float cy) {
        p.fillOutlined(sh::circle(cx, cy, r), Paint::vertical(hex("#ffe680"), hex("#f0b400"), cy - r, cy + r),
                       s * 0.03f, hex("#7a5200"));
        p.stroke(sh::circle(cx, cy, r * 0.62f), s * 0.025f, Paint::solid(hex("#c98a00")));
        p.fillRoundedRect(cx - r * 0.12f, cy - r * 0.4f, r * 0.24f, r * 0.8f, r * 0.1f, Paint::solid(hex("#b07800")));
        p.fill(sh::ellipse(cx - r * 0.4f, cy - r * 0.45f, r * 0.22f, r * 0.12f), Paint::solid(Color{1, 1, 1, 0.7f}));
    };
    // The lower two come first and the upper one last, so it lies in front. With a radius of 0.22
    // and centres 0.4 apart, the lower pair overlaps by 0.04 of the side.
    coin(s * 0.3f, s * 0.68f);
    coin(s * 0.7f, s * 0.68f);
    coin(s * 0.5f, s * 0.38f);
    return p;
}

// Same stacking as coinPile, but the gem takes its own width g, so the front one can be larger
// than the two behind it.
Picture gemPile(int size) {
    const float s = float(size);
    Picture p(size, size);
    auto gem = [&](float cx, float cy, float g) {
        // Five corners around the centre: a flat top, the widest line at 0.12 g above the centre,
        // and a point at the bottom. For g = 88 the gem is about 83 wide and 73 high.
        std::vector<glm::vec2> outline{{cx - g * 0.3f, cy - g * 0.38f}, {cx + g * 0.3f, cy - g * 0.38f},
                                       {cx + g * 0.47f, cy - g * 0.12f}, {cx, cy + g * 0.45f},
                                       {cx - g * 0.47f, cy - g * 0.12f}};
        p.fillOutlined(sh::polygon(outline), Paint::vertical(hex("#b8f0ff"), hex("#1ea5e0"), cy - g / 2, cy + g / 2),
                       s * 0.025f, hex("#0b5577"));
        // The inner facet hangs from the same widest line as the outline, at cy - 0.12 g, and
        // stops short of the lower point so a darker rim stays visible.
        p.fillPolygon({{cx - g * 0.3f, cy - g * 0.12f}, {cx + g * 0.3f, cy - g * 0.12f}, {cx, cy + g * 0.36f}},
                      Paint::solid(Color{0.31f, 0.82f, 1.0f, 0.8f}));
        p.fillPolygon({{cx - g * 0.24f, cy - g * 0.32f}, {cx - g * 0.04f, cy - g * 0.32f}, {cx - g * 0.14f, cy - g * 0.16f}},
                      Paint::solid(Color{1, 1, 1, 0.75f}));
    };
    gem(s * 0.28f, s * 0.66f, s * 0.44f);
    gem(s * 0.72f, s * 0.66f, s * 0.44f);
    gem(s * 0.5f, s * 0.36f, s * 0.52f);
    return p;
}

// Speedometer with the needle pinned to the right and a lightning bolt.
Picture speedGauge(int size) {
    const float s = float(size), c = s / 2;
    Picture p(size, size);
    // The radius stays 0.03 of the side short of the edge to leave room for the outline: 103.4
    // instead of 110 for a side of 220.
    p.fillOutlined(sh::circle(c, c, c - s * 0.03f), Paint::vertical(hex("#4a5f91"), hex("#26334f"), 0, s), s * 0.035f,
                   hex("#141b2e"));
    // Nine ticks over 270 degrees, 33.75 apart. They run from 135 degrees (lower left) over the
    // top at i = 4 to 405 degrees (lower right).
    for (int i = 0; i <= 8; ++i) {
        const float a = kPi * (0.75f + 1.5f * float(i) / 8.0f);
        const float r0 = c * 0.7f, r1 = c * 0.84f;
        // The last three ticks, from 337.5 degrees on, form the red zone.
        const Color col = i >= 6 ? hex("#ff3b3b") : hex("#c9d3ea");
        const float w = s * 0.018f;
        // d points outward along the tick and n is d turned by 90 degrees and scaled to half the
        // tick's thickness; adding and subtracting n gives the four corners.
        const glm::vec2 d{std::cos(a), std::sin(a)}, n{-d.y * w, d.x * w};
        p.fillPolygon({{c + d.x * r0 - n.x, c + d.y * r0 - n.y}, {c + d.x * r1 - n.x, c + d.y * r1 - n.y},
                       {c + d.x * r1 + n.x, c + d.y * r1 + n.y}, {c + d.x * r0 + n.x, c + d.y * r0 + n.y}},
                      Paint::solid(col));
    }
    // 2.05 pi is 369 degrees, a little below horizontal on the right. That is close to tick 7 at
    // 371.25 degrees, inside the red zone.
    const float na = kPi * 2.05f;
    const glm::vec2 nd{std::cos(na), std::sin(na)}, nn{-nd.y * s * 0.035f, nd.x * s * 0.035f};
    // A triangle whose tip ends at 0.66 c, just short of the ticks that begin at 0.7 c.
    p.fillPolygon({{c + nn.x, c + nn.y}, {c + nd.x * c * 0.66f, c + nd.y * c * 0.66f}, {c - nn.x, c - nn.y}},
                  Paint::solid(hex("#ff8a25")));
    // The hub's radius of 0.06 is larger than the needle's half width of 0.035, so it hides the
    // blunt end.
    p.fillOutlined(sh::circle(c, c, s * 0.06f), Paint::solid(hex("#ffd23f")), s * 0.015f, hex("#7a3300"));
    p.fillOutlined(sh::polygon({{s * 0.5f, s * 0.52f}, {s * 0.36f, s * 0.76f}, {s * 0.48f, s * 0.76f}, {s * 0.43f, s * 0.95f},
                                {s * 0.64f, s * 0.68f}, {s * 0.52f, s * 0.68f}, {s * 0.58f, s * 0.52f}}),
                   Paint::vertical(hex("#fff27a"), hex("#ffb300"), s * 0.52f, s * 0.95f), s * 0.02f, hex("#7a3300"));
    return p;
}

// Military crate with a parachute strap, for the supply box page.
Picture crate(int size) {
    const float s = float(size);
    Picture p(size, size);
    const Color line = hex("#1f3310");
    const float o = s * 0.025f;
    p.fillOutlined(sh::roundedRect(s * 0.08f, s * 0.34f, s * 0.84f, s * 0.6f, s * 0.06f),
                   Paint::vertical(hex("#8fbf4a"), hex("#4f7a22"), s * 0.34f, s * 0.94f), o, line);
    // Overlaps the body from 0.34 to 0.4, so it has to be painted after it.
    p.fillOutlined(sh::roundedRect(s * 0.04f, s * 0.24f, s * 0.92f, s * 0.16f, s * 0.05f),
                   Paint::vertical(hex("#a6d45c"), hex("#5f8f2a"), s * 0.24f, s * 0.4f), o, line);
    // Left edges 0.16 and 0.78 with a width of 0.06 lie symmetrically: 0.16 on the left and 1 -
    // 0.84 on the right.
    for (float x : {0.16f, 0.78f})
        p.fillRoundedRect(s * x, s * 0.46f, s * 0.06f, s * 0.4f, 2, Paint::solid(Color{0, 0, 0, 0.18f}));
    p.fillOutlined(sh::roundedRect(s * 0.43f, s * 0.24f, s * 0.14f, s * 0.7f, 2), Paint::solid(hex("#ffd23f")), o * 0.6f,
                   hex("#7a5200"));
    p.fillOutlined(sh::polygon(starPoints(s * 0.5f, s * 0.64f, s * 0.15f, s * 0.065f, 5)), Paint::solid(Color::white()),
                   o * 0.6f, hex("#7a5200"));
    // strap loops up to the parachute
    p.stroke(sh::polygon({{s * 0.2f, s * 0.24f}, {s * 0.5f, s * 0.04f}, {s * 0.8f, s * 0.24f}}), s * 0.02f,
             Paint::solid(hex("#c9d3ea")));
    // Sits over the strap's peak and hides the corner where its two sides meet.
    p.fillOutlined(sh::circle(s * 0.5f, s * 0.05f, s * 0.035f), Paint::solid(hex("#ffd23f")), o * 0.5f, hex("#7a5200"));
    return p;
}

// Spiky burst that carries the "free" word.
Picture burst(int size, const char* top, const char* bottom, const char* line) {
    const float s = float(size), c = s / 2;
    Picture p(size, size);
    // Fourteen spikes give 28 corners. The outer radius keeps two pixels from the edge; for a side
    // of 140 the radii are 68 and 56, which makes short, blunt spikes.
    p.fillOutlined(sh::polygon(starPoints(c, c, c - 2, c * 0.8f, 14)), Paint::vertical(hex(top), hex(bottom), 0, s),
                   s * 0.04f, hex(line));
    return p;
}

// Alarm clock for the "come back tomorrow" state.
Picture clock(int size) {
    const float s = float(size), c = s / 2;
    Picture p(size, size);
    const Color line = hex("#141b2e");
    // Both bells go down before the face, which then covers their inner parts.
    p.fillOutlined(sh::circle(s * 0.24f, s * 0.2f, s * 0.12f), Paint::solid(hex("#ffd23f")), s * 0.03f, line);
    p.fillOutlined(sh::circle(s * 0.76f, s * 0.2f, s * 0.12f), Paint::solid(hex("#ffd23f")), s * 0.03f, line);
    p.fillOutlined(sh::circle(c, s * 0.56f, s * 0.38f), Paint::solid(Color::white()), s * 0.05f, line);
    p.fillRoundedRect(c - s * 0.03f, s * 0.32f, s * 0.06f, s * 0.26f, s * 0.03f, Paint::solid(line));
    p.fillPolygon({{c - s * 0.02f, s * 0.54f}, {c + s * 0.2f, s * 0.64f}, {c + s * 0.17f, s * 0.69f}, {c - s * 0.04f, s * 0.6f}},
                  Paint::solid(hex("#e5484d")));
    // Painted last to hide the inner ends of both hands.
    p.fillCircle(c, s * 0.56f, s * 0.05f, Paint::solid(line));
    return p;
}

// A chunky green energy cell with a white bolt, upright.
Picture energyCell(int size) {
    const float s = float(size);
    // The cap reaches down to 0.16 and the body begins at 0.12, so the cap must be painted first
    // for the body to cover its base.
    Picture p(size, size);
    const Color outline = hex("#145c22");
    // terminal cap
    p.fillOutlined(sh::roundedRect(s * 0.38f, s * 0.04f, s * 0.24f, s * 0.12f, s * 0.03f), Paint::solid(hex("#c9d3ea")),
                   s * 0.03f, hex("#141b2e"));
    // body
    p.fillOutlined(sh::roundedRect(s * 0.2f, s * 0.12f, s * 0.6f, s * 0.84f, s * 0.1f),
                   Paint::vertical(hex("#8ef07a"), hex("#2f9a41"), s * 0.12f, s * 0.96f), s * 0.045f, outline);
    // glass shine down the left side
    p.fillRoundedRect(s * 0.27f, s * 0.2f, s * 0.08f, s * 0.62f, s * 0.04f, Paint::solid(Color{1, 1, 1, 0.35f}));
    // bolt
    p.fillOutlined(sh::polygon({{s * 0.57f, s * 0.2f}, {s * 0.33f, s * 0.58f}, {s * 0.49f, s * 0.58f},
                                {s * 0.43f, s * 0.88f}, {s * 0.68f, s * 0.48f}, {s * 0.52f, s * 0.48f}}),
                   Paint::vertical(hex("#ffffff"), hex("#fff27a"), s * 0.2f, s * 0.88f), s * 0.03f, outline);
    return p;
}

// Exists for its side effect: initialising it runs registerAll while static objects are set up, so
// SpritePainters has to be usable that early.
[[maybe_unused]] const bool kRegistered = [] {
    RewardSprites::registerAll();
    return true;
}();

}  // namespace

void RewardSprites::registerAll() {
    using engine::SpritePainters;
    // The first path stands for the whole set, which makes a second call do nothing. Keep this
    // check and the first add on the same path when changing names.
    if (SpritePainters::has("UI/reward/energy")) return;
    // The lambdas capture nothing and paint when they are called; the number is the side length in
    // pixels.
    SpritePainters::add("UI/reward/energy", [] { return energyCell(160); });
    SpritePainters::add("UI/reward/gift", [] { return giftBox(220); });
    SpritePainters::add("UI/reward/coins", [] { return coinPile(200); });
    SpritePainters::add("UI/reward/gems", [] { return gemPile(200); });
    SpritePainters::add("UI/reward/speed", [] { return speedGauge(220); });
    SpritePainters::add("UI/reward/crate", [] { return crate(220); });
    // Both variants share one shape and differ only in fill and outline colours.
    SpritePainters::add("UI/reward/free", [] { return burst(140, "#7dea8a", "#2f9a41", "#145c22"); });
    SpritePainters::add("UI/reward/free_other", [] { return burst(140, "#ffd23f", "#ff8a25", "#7a3300"); });
    SpritePainters::add("UI/reward/clock", [] { return clock(120); });
}
