/*
 * Draws the main screen's pictures in code, from the coin and the gem to the plane, the glow and
 * the button icons. The painter functions take a pixel size, scale their shapes from it and return
 * a finished Picture. Later fills lie over earlier ones, so the order of calls inside a painter is
 * its layer order. registerAll ties the painters to sprite names through lambdas that fix the
 * size, and a static constant calls it during static initialisation.
 */
#include "main/art/MainSprites.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Picture.h"
#include "engine/render/SpritePainters.h"

namespace {

using engine::Color;
using engine::Paint;
using engine::Picture;
namespace sh = engine::shapes;

// A string that does not parse gives white, so a mistyped colour shows up as a white area and not
// as an error.
Color hex(const char* h) { return engine::Color::fromHex(h).value_or(Color::white()); }

constexpr float kPi = 3.14159265f;

// Gold coin with a dark rim and a star-like shine.
Picture coin(int size) {
    const float s = float(size), c = s / 2;
    Picture p(size, size);
    // The radius is c - 1, which is 31 in a 64-pixel coin, so the circle stays one pixel inside
    // the picture's edge.
    p.fillOutlined(sh::circle(c, c, c - 1), Paint::vertical(hex("#ffe680"), hex("#f0b400"), 0, s), s * 0.08f,
                   hex("#7a5200"));
    p.stroke(sh::circle(c, c, c * 0.62f), s * 0.06f, Paint::solid(hex("#c98a00")));
    // a "$"-like bar mark
    p.fillRoundedRect(c - s * 0.06f, c - s * 0.26f, s * 0.12f, s * 0.52f, s * 0.05f, Paint::solid(hex("#b07800")));
    // Both bars are centred by starting half their own size before c: here 0.17 is half of 0.34
    // and 0.06 is half of 0.12.
    p.fillRoundedRect(c - s * 0.17f, c - s * 0.06f, s * 0.34f, s * 0.12f, s * 0.05f, Paint::solid(hex("#b07800")));
    p.fill(sh::ellipse(c - s * 0.2f, c - s * 0.22f, s * 0.12f, s * 0.07f), Paint::solid(Color{1, 1, 1, 0.7f}));
    return p;
}

// Cut gem, cyan.
Picture gem(int size) {
    const float s = float(size);
    Picture p(size, size);
    // The widest corners lie at 0.38 of the height, and the lower facet starts on the same line,
    // so the two must move together.
    std::vector<glm::vec2> outline{{s * 0.2f, s * 0.12f}, {s * 0.8f, s * 0.12f}, {s * 0.97f, s * 0.38f},
                                   {s * 0.5f, s * 0.95f}, {s * 0.03f, s * 0.38f}};
    p.fillOutlined(sh::polygon(outline), Paint::vertical(hex("#b8f0ff"), hex("#1ea5e0"), 0, s), s * 0.07f,
                   hex("#0b5577"));
    p.fillPolygon({{s * 0.2f, s * 0.38f}, {s * 0.8f, s * 0.38f}, {s * 0.5f, s * 0.86f}},
                  Paint::solid(Color{0.31f, 0.82f, 1.0f, 0.8f}));
    p.fillPolygon({{s * 0.26f, s * 0.18f}, {s * 0.46f, s * 0.18f}, {s * 0.36f, s * 0.34f}},
                  Paint::solid(Color{1, 1, 1, 0.75f}));
    return p;
}

// Round level badge: white ring on gold.
Picture badge(int size) {
    const float s = float(size), c = s / 2;
    Picture p(size, size);
    // The outline is a fixed 3 pixels, while the coin's rim is a share of its size; a larger badge
    // gets a relatively thinner edge.
    p.fillOutlined(sh::circle(c, c, c - 1), Paint::vertical(hex("#ffcf3a"), hex("#f08a00"), 0, s), 3, hex("#6b3300"));
    return p;
}

// Wooden military crate with metal corners and a star.
Picture supplyBox(int size) {
    const float s = float(size);
    Picture p(size, size);
    p.fillOutlined(sh::roundedRect(s * 0.06f, s * 0.22f, s * 0.88f, s * 0.72f, s * 0.08f),
                   Paint::vertical(hex("#8fbf4a"), hex("#4f7a22"), s * 0.22f, s * 0.94f), 4, hex("#1f3310"));
    // The lid spans 0.12 to 0.34 of the height and the body starts at 0.22, so the lid must be
    // drawn later to cover the body's top edge.
    p.fillOutlined(sh::roundedRect(s * 0.02f, s * 0.12f, s * 0.96f, s * 0.22f, s * 0.06f),
                   Paint::vertical(hex("#a6d45c"), hex("#5f8f2a"), s * 0.12f, s * 0.34f), 4, hex("#1f3310"));
    // The strap runs from the lid's top to the body's bottom, 0.12 + 0.82 = 0.94, and so comes
    // after both.
    p.fillRoundedRect(s * 0.42f, s * 0.12f, s * 0.16f, s * 0.82f, 2, Paint::solid(hex("#ffd23f")));
    p.stroke(sh::roundedRect(s * 0.42f, s * 0.12f, s * 0.16f, s * 0.82f, 2), 2, Paint::solid(hex("#7a5200")));
    // star
    std::vector<glm::vec2> star;
    const float cx = s * 0.5f, cy = s * 0.62f;
    // Ten points, one every 36 degrees, alternate between the outer and the inner radius. Starting
    // at -90 degrees puts the first tip on top, as y grows downwards: at 128 pixels it is about
    // (64, 58.9).
    for (int i = 0; i < 10; ++i) {
        const float r = (i % 2 == 0) ? s * 0.16f : s * 0.07f;
        const float a = -kPi / 2 + float(i) * kPi / 5;
        star.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    p.fillOutlined(sh::polygon(star), Paint::solid(hex("#ffffff")), 2, hex("#7a5200"));
    return p;
}

// Cargo plane seen from above, pointing right.
Picture plane(int w, int h) {
    const float W = float(w), H = float(h);
    Picture p(w, h);
    const Color outline = hex("#141b2e");
    // The wings are a single polygon; the fuselage drawn next hides its middle, so it reads as two
    // wings.
    p.fillOutlined(sh::polygon({{W * 0.45f, H * 0.05f}, {W * 0.58f, H * 0.05f}, {W * 0.66f, H * 0.45f},
                                {W * 0.66f, H * 0.55f}, {W * 0.58f, H * 0.95f}, {W * 0.45f, H * 0.95f}}),
                   Paint::solid(hex("#8a9bc4")), 3, outline);
    p.fillOutlined(sh::roundedRect(W * 0.04f, H * 0.38f, W * 0.9f, H * 0.24f, H * 0.12f),
                   Paint::horizontal(hex("#c9d3ea"), hex("#ffffff"), 0, W), 3, outline);
    p.fillOutlined(sh::polygon({{W * 0.04f, H * 0.22f}, {W * 0.14f, H * 0.22f}, {W * 0.2f, H * 0.45f},
                                {W * 0.2f, H * 0.55f}, {W * 0.14f, H * 0.78f}, {W * 0.04f, H * 0.78f}}),
                   Paint::solid(hex("#8a9bc4")), 3, outline);
    // The radius comes from the height alone, so the window stays round in a picture that is not
    // square.
    p.fillCircle(W * 0.86f, H * 0.5f, H * 0.06f, Paint::solid(hex("#4fd1ff")));
    return p;
}

// A soft vertical light ray, bright at the bottom.
Picture lightRay(int w, int h) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y) {
        // Goes from 0 in the top row to exactly 1 in the bottom row. Dividing by h - 1, and by w -
        // 1 below, needs both sides to be at least 2.
        const float fy = float(y) / float(h - 1);
        for (int x = 0; x < w; ++x) {
            const float fx = std::fabs(float(x) / float(w - 1) - 0.5f) * 2;
            // A parabola across times a ramp downwards: the middle goes from 0.15 * 0.8 = 0.12 at
            // the top to 0.8 at the bottom, and the outermost columns are fully transparent.
            const float a = std::max(0.0f, 1 - fx * fx) * (0.15f + 0.85f * fy) * 0.8f;
            p.setPixel(x, y, Color{1.0f, 0.93f, 0.6f, a});
        }
    }
    return p;
}

// A round glow for the opening box.
Picture glow(int size) {
    Picture p(size, size);
    const float c = float(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measured in half sizes, so the corners exceed 1: pixel (0, 0) gives about 1.41, and
            // the clamp below keeps its alpha at 0.
            const float d = std::hypot(float(x) - c, float(y) - c) / c;
            const float a = std::max(0.0f, 1 - d);
            // Squaring the alpha makes the light fade faster away from the centre: halfway out,
            // 0.5 becomes 0.25.
            p.setPixel(x, y, Color{1.0f, 0.9f, 0.45f, a * a});
        }
    return p;
}

// Pointing hand (index finger up-left) in white with a dark outline.
Picture finger(int size) {
    const float s = float(size);
    Picture p(size, size);
    const Color outline = hex("#141b2e");
    // Palm and finger overlap, and uniting them before the outline is drawn keeps a dark line from
    // crossing the hand.
    auto hand = sh::unite(sh::roundedRect(s * 0.3f, s * 0.45f, s * 0.5f, s * 0.45f, s * 0.14f),
                          sh::roundedRect(s * 0.3f, s * 0.06f, s * 0.16f, s * 0.55f, s * 0.08f));
    p.fillOutlined(hand, Paint::vertical(hex("#ffffff"), hex("#dfe6f5"), 0, s), 4, outline);
    // A width of 0.001 s shrinks the rectangle to an upright line, so the stroke draws a fold
    // between fingers.
    p.stroke(sh::roundedRect(s * 0.46f, s * 0.47f, s * 0.001f, s * 0.16f, 0), 3, Paint::solid(outline));
    p.stroke(sh::roundedRect(s * 0.62f, s * 0.47f, s * 0.001f, s * 0.16f, 0), 3, Paint::solid(outline));
    p.fillRoundedRect(s * 0.34f, s * 0.9f, s * 0.42f, s * 0.08f, s * 0.03f, Paint::solid(hex("#45c45a")));
    return p;
}

// Muzzle flash, a yellow-white star pointing right.
Picture muzzleFlash(int w, int h) {
    const float W = float(w), H = float(h);
    Picture p(w, h);
    // The corners mirror each other about half the height, 0.1 with 0.9 and 0.35 with 0.65;
    // changing only one of a pair tilts the flash.
    p.fillPolygon({{0, H * 0.5f}, {W * 0.35f, H * 0.1f}, {W * 0.45f, H * 0.35f}, {W, H * 0.5f},
                   {W * 0.45f, H * 0.65f}, {W * 0.35f, H * 0.9f}},
                  Paint::horizontal(hex("#ffffff"), hex("#ff8a25"), 0, W));
    p.fill(sh::ellipse(W * 0.28f, H * 0.5f, W * 0.22f, H * 0.2f), Paint::solid(Color{1, 1, 0.85f, 0.95f}));
    return p;
}

// A cartridge case lying on its side. body is the lower gradient colour, so the two bullet sprites
// share one shape and differ in size and tint.
Picture casing(int w, int h, const char* body) {
    Picture p(w, h);
    const float W = float(w), H = float(h);
    // The inset of 1 on each side means w and h must be above 2 for the shape to have an area.
    p.fillOutlined(sh::roundedRect(1, 1, W - 2, H - 2, H * 0.3f), Paint::vertical(hex("#fff0a0"), hex(body), 0, H),
                   2, hex("#7a5200"));
    p.fillRoundedRect(W * 0.72f, 1, W * 0.12f, H - 2, 1, Paint::solid(hex("#b07800")));
    return p;
}

// Recycle bin with arrows.
Picture recycleIcon(int size) {
    const float s = float(size);
    Picture p(size, size);
    const Color outline = hex("#141b2e");
    p.fillOutlined(sh::polygon({{s * 0.2f, s * 0.3f}, {s * 0.8f, s * 0.3f}, {s * 0.72f, s * 0.94f}, {s * 0.28f, s * 0.94f}}),
                   Paint::vertical(hex("#7ee08a"), hex("#2f9a41"), s * 0.3f, s * 0.94f), 4, outline);
    // The lid ends at 0.16 + 0.14 = 0.3 of the height, exactly where the tapered bin begins.
    p.fillOutlined(sh::roundedRect(s * 0.12f, s * 0.16f, s * 0.76f, s * 0.14f, s * 0.05f), Paint::solid(hex("#45c45a")), 4,
                   outline);
    p.fillOutlined(sh::roundedRect(s * 0.4f, s * 0.06f, s * 0.2f, s * 0.12f, s * 0.04f), Paint::solid(hex("#45c45a")), 3,
                   outline);
    // The ribs are placed by their centres; taking off 0.03, half their width, gives the left
    // edge.
    for (float x : {0.37f, 0.5f, 0.63f})
        p.fillRoundedRect(s * x - s * 0.03f, s * 0.4f, s * 0.06f, s * 0.44f, s * 0.03f, Paint::solid(hex("#145c22")));
    return p;
}

Picture lockIcon(int size) {
    const float s = float(size);
    Picture p(size, size);
    const Color outline = hex("#141b2e");
    // The shackle is stroked twice along one path, wide and dark, then half as wide and light. At
    // 64 pixels that is 6.4 and 3.2, leaving a dark border of 1.6 on either side.
    p.stroke(sh::roundedRect(s * 0.28f, s * 0.08f, s * 0.44f, s * 0.5f, s * 0.2f), s * 0.1f, Paint::solid(outline));
    p.stroke(sh::roundedRect(s * 0.28f, s * 0.08f, s * 0.44f, s * 0.5f, s * 0.2f), s * 0.05f, Paint::solid(hex("#c9d3ea")));
    // Drawn after the shackle to hide its lower part, which reaches down to 0.58; otherwise it
    // would show as a closed ring.
    p.fillOutlined(sh::roundedRect(s * 0.14f, s * 0.4f, s * 0.72f, s * 0.54f, s * 0.1f),
                   Paint::vertical(hex("#ffd23f"), hex("#e09a00"), s * 0.4f, s * 0.94f), 4, outline);
    p.fillCircle(s * 0.5f, s * 0.62f, s * 0.07f, Paint::solid(outline));
    p.fillRoundedRect(s * 0.47f, s * 0.62f, s * 0.06f, s * 0.18f, 2, Paint::solid(outline));
    return p;
}

// Shopping-bag store icon with a gun sight.
Picture storeIcon(int size) {
    const float s = float(size);
    Picture p(size, size);
    const Color outline = hex("#141b2e");
    // The handle is a full ring; the bag drawn next covers it from 0.28 of the height down and
    // leaves an arch.
    p.stroke(sh::roundedRect(s * 0.34f, s * 0.08f, s * 0.32f, s * 0.36f, s * 0.14f), s * 0.08f, Paint::solid(outline));
    p.fillOutlined(sh::roundedRect(s * 0.14f, s * 0.28f, s * 0.72f, s * 0.66f, s * 0.1f),
                   Paint::vertical(hex("#ffb25a"), hex("#ff8a25"), s * 0.28f, s * 0.94f), 4, outline);
    p.stroke(sh::circle(s * 0.5f, s * 0.61f, s * 0.16f), s * 0.06f, Paint::solid(hex("#ffffff")));
    // The sight's bars are centred on the ring: 0.4 + 0.42 / 2 = 0.61 of the height for this one,
    // 0.29 + 0.42 / 2 = 0.5 of the width for the next.
    p.fillRoundedRect(s * 0.485f, s * 0.4f, s * 0.03f, s * 0.42f, 1, Paint::solid(hex("#ffffff")));
    p.fillRoundedRect(s * 0.29f, s * 0.595f, s * 0.42f, s * 0.03f, 1, Paint::solid(hex("#ffffff")));
    return p;
}

// Lightning bolt for the speed-up.
Picture speedIcon(int size) {
    const float s = float(size);
    Picture p(size, size);
    p.fillOutlined(sh::polygon({{s * 0.58f, s * 0.04f}, {s * 0.2f, s * 0.56f}, {s * 0.46f, s * 0.56f},
                                {s * 0.38f, s * 0.96f}, {s * 0.8f, s * 0.4f}, {s * 0.54f, s * 0.4f}}),
                   Paint::vertical(hex("#fff27a"), hex("#ffb300"), 0, s), 4, hex("#7a3300"));
    return p;
}

Picture giftIcon(int size) {
    const float s = float(size);
    Picture p(size, size);
    const Color outline = hex("#141b2e");
    p.fillOutlined(sh::roundedRect(s * 0.14f, s * 0.42f, s * 0.72f, s * 0.52f, s * 0.06f),
                   Paint::vertical(hex("#ff7a9a"), hex("#e5484d"), s * 0.42f, s * 0.94f), 4, outline);
    p.fillOutlined(sh::roundedRect(s * 0.08f, s * 0.28f, s * 0.84f, s * 0.18f, s * 0.05f), Paint::solid(hex("#ff9ab0")), 4,
                   outline);
    // The ribbon spans lid and box, 0.28 to 0.94 of the height, so it has to follow both.
    p.fillRoundedRect(s * 0.44f, s * 0.28f, s * 0.12f, s * 0.66f, 1, Paint::solid(hex("#ffd23f")));
    p.fillOutlined(sh::ellipse(s * 0.36f, s * 0.2f, s * 0.13f, s * 0.09f), Paint::solid(hex("#ffd23f")), 3, outline);
    p.fillOutlined(sh::ellipse(s * 0.64f, s * 0.2f, s * 0.13f, s * 0.09f), Paint::solid(hex("#ffd23f")), 3, outline);
    return p;
}

Picture trophyIcon(int size) {
    const float s = float(size);
    Picture p(size, size);
    const Color outline = hex("#141b2e");
    p.fillOutlined(sh::polygon({{s * 0.2f, s * 0.1f}, {s * 0.8f, s * 0.1f}, {s * 0.7f, s * 0.5f}, {s * 0.3f, s * 0.5f}}),
                   Paint::solid(hex("#ffd23f")), 4, outline);
    // The stem starts at 0.48, just inside the cup that ends at 0.5, and stops at 0.74 where the
    // foot begins, so no gap shows.
    p.fillOutlined(sh::roundedRect(s * 0.44f, s * 0.48f, s * 0.12f, s * 0.26f, 2), Paint::solid(hex("#ffd23f")), 3, outline);
    p.fillOutlined(sh::roundedRect(s * 0.28f, s * 0.74f, s * 0.44f, s * 0.16f, 4), Paint::solid(hex("#c98a00")), 4, outline);
    return p;
}

// Bullseye for the shooting range entry.
Picture targetIcon(int size) {
    const float s = float(size), c = s / 2;
    Picture p(size, size);
    const Color outline = hex("#141b2e");
    p.fillOutlined(sh::circle(c, c, c - 2), Paint::solid(hex("#ffffff")), 4, outline);
    // The discs go from largest to smallest, since each covers the middle of the one before. At 88
    // pixels the radii are 42, 31.68, 22 and 12.32.
    p.fillCircle(c, c, c * 0.72f, Paint::solid(hex("#e5484d")));
    p.fillCircle(c, c, c * 0.5f, Paint::solid(hex("#ffffff")));
    p.fillCircle(c, c, c * 0.28f, Paint::solid(hex("#e5484d")));
    return p;
}

// Crosshair over a skull-less bottle for the shooting level entry.
Picture crosshairIcon(int size) {
    const float s = float(size), c = s / 2;
    Picture p(size, size);
    const Color outline = hex("#141b2e");
    p.stroke(sh::circle(c, c, c * 0.7f), s * 0.12f, Paint::solid(outline));
    p.stroke(sh::circle(c, c, c * 0.7f), s * 0.06f, Paint::solid(hex("#ffffff")));
    // Even indices are horizontal ticks and the first two take the minus sign, so the order is
    // left, top, right, bottom.
    for (int i = 0; i < 4; ++i) {
        const bool horizontal = i % 2 == 0;
        const float sign = i < 2 ? -1.0f : 1.0f;
        // Ticks are centred 0.72 c from the middle. At 88 pixels the left one starts at 44 - 31.68
        // - 12.32 = 0, so a longer tick or a larger distance would be cut off at the edge.
        const float x = horizontal ? c + sign * c * 0.72f - s * 0.14f : c - s * 0.05f;
        const float y = horizontal ? c - s * 0.05f : c + sign * c * 0.72f - s * 0.14f;
        const float w = horizontal ? s * 0.28f : s * 0.1f, h = horizontal ? s * 0.1f : s * 0.28f;
        p.fillOutlined(sh::roundedRect(x, y, w, h, 3), Paint::solid(hex("#ffffff")), 3, outline);
    }
    p.fillCircle(c, c, s * 0.07f, Paint::solid(hex("#e5484d")));
    return p;
}

// Warning triangle for the incoming plane.
Picture warnIcon(int size) {
    const float s = float(size);
    Picture p(size, size);
    p.fillOutlined(sh::polygon({{s * 0.5f, s * 0.06f}, {s * 0.96f, s * 0.92f}, {s * 0.04f, s * 0.92f}}),
                   Paint::solid(hex("#ffd23f")), 5, hex("#6e1114"));
    p.fillRoundedRect(s * 0.45f, s * 0.34f, s * 0.1f, s * 0.32f, 3, Paint::solid(hex("#141b2e")));
    // The dot's top is at 0.78 - 0.06 = 0.72 and the bar ends at 0.66, which keeps the two apart.
    p.fillCircle(s * 0.5f, s * 0.78f, s * 0.06f, Paint::solid(hex("#141b2e")));
    return p;
}

// Faint gun outline shown on an empty seat.
Picture emptySeatGun(int w, int h) {
    const float W = float(w), H = float(h);
    Picture p(w, h);
    auto gun = sh::unite(sh::roundedRect(W * 0.1f, H * 0.2f, W * 0.8f, H * 0.26f, 6),
                         sh::roundedRect(W * 0.2f, H * 0.4f, W * 0.2f, H * 0.48f, 6));
    // Barrel and grip are filled as one united shape, in a single flat colour without an outline.
    p.fill(gun, Paint::solid(hex("#33456e")));
    return p;
}

// A sparkle for merges and the currency burst.
Picture spark(int size) {
    const float s = float(size), c = s / 2;
    Picture p(size, size);
    // Corners alternate between the middles of the picture's edges and points 0.12 s from the
    // centre on both axes, which gives a star with four tips.
    p.fillPolygon({{c, 0}, {c + s * 0.12f, c - s * 0.12f}, {s, c}, {c + s * 0.12f, c + s * 0.12f}, {c, s},
                   {c - s * 0.12f, c + s * 0.12f}, {0, c}, {c - s * 0.12f, c - s * 0.12f}},
                  Paint::solid(Color{1, 1, 1, 1}));
    return p;
}

// The initialiser does the work: it registers the painters during static initialisation, and the
// value only gives the lambda something to return.
[[maybe_unused]] const bool kRegistered = [] {
    MainSprites::registerAll();
    return true;
}();

}  // namespace

void MainSprites::registerAll() {
    using engine::SpritePainters;
    // The coin stands for the whole set: once that name is taken, a further call adds none of the
    // painters.
    if (SpritePainters::has("UI/main/coin")) return;
    SpritePainters::add("UI/main/bg", [] {
        // Deep blue with a soft lighter band behind the board.
        Picture p(72, 128);
        // With a corner radius of 0 the gradient reaches the picture's corners and leaves no pixel
        // unpainted.
        p.fillRoundedRect(0, 0, 72, 128, 0, Paint::vertical(hex("#1b2338"), hex("#2c3a5c"), 0, 128));
        p.fill(sh::ellipse(36, 66, 60, 40), Paint::solid(Color{0.4f, 0.55f, 0.85f, 0.10f}));
        return p;
    });
    // The sizes here are the resolution the pictures are painted at. Outlines given in plain
    // pixels do not follow a change of size.
    SpritePainters::add("UI/main/coin", [] { return coin(64); });
    SpritePainters::add("UI/main/gem", [] { return gem(64); });
    SpritePainters::add("UI/main/badge", [] { return badge(44); });
    SpritePainters::add("UI/main/supplybox", [] { return supplyBox(128); });
    SpritePainters::add("UI/main/plane", [] { return plane(180, 120); });
    SpritePainters::add("UI/main/light", [] { return lightRay(96, 256); });
    SpritePainters::add("UI/main/glow", [] { return glow(128); });
    SpritePainters::add("UI/main/finger", [] { return finger(96); });
    SpritePainters::add("UI/main/fire", [] { return muzzleFlash(96, 64); });
    SpritePainters::add("UI/main/bullet1", [] { return casing(28, 12, "#e0a000"); });
    SpritePainters::add("UI/main/bullet2", [] { return casing(34, 13, "#c98a00"); });
    SpritePainters::add("UI/main/recycle", [] { return recycleIcon(72); });
    SpritePainters::add("UI/main/lock", [] { return lockIcon(64); });
    SpritePainters::add("UI/main/store", [] { return storeIcon(72); });
    SpritePainters::add("UI/main/speed", [] { return speedIcon(72); });
    SpritePainters::add("UI/main/gift", [] { return giftIcon(72); });
    SpritePainters::add("UI/main/trophy", [] { return trophyIcon(72); });
    SpritePainters::add("UI/main/target", [] { return targetIcon(88); });
    SpritePainters::add("UI/main/crosshair", [] { return crosshairIcon(88); });
    SpritePainters::add("UI/main/warn", [] { return warnIcon(56); });
    SpritePainters::add("UI/main/seatgun", [] { return emptySeatGun(110, 70); });
    SpritePainters::add("UI/main/spark", [] { return spark(32); });
}
