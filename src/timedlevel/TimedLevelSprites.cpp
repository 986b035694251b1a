/*
 * Paints the timed level's pictures from shapes and registers the painters by name. A static
 * initialiser calls registerAll, which hands over one lambda per picture. For a target, the lambda
 * calls target, which takes the size from the material's config row and passes an empty picture to
 * the matching painter. Painters work from back to front, so the order of the fills decides what
 * covers what. Most measures are fractions of the picture's size, mixed with fixed pixel margins.
 */
#include "timedlevel/TimedLevelSprites.h"

#include <cmath>
#include <string>
#include <vector>

#include "config/GameConfigMnger.h"
#include "engine/math/Color.h"
#include "engine/render/Picture.h"
#include "engine/render/SpritePainters.h"

namespace {

using engine::Color;
using engine::Paint;
using engine::Picture;
namespace sh = engine::shapes;

// Text that cannot be read as a colour gives white instead of an error.
Color hex(const char* h) { return engine::Color::fromHex(h).value_or(Color::white()); }
const Color kLine = Color{0.078f, 0.106f, 0.18f, 1};  // #141b2e
constexpr float kPi = 3.14159265f;

// The colour is taken by value, so the caller's own copy keeps its alpha.
Color withAlpha(Color c, float a) {
    c.a = a;
    return c;
}

// A bottle: body, shoulders, neck and lip; light glass shows a highlight stripe and a
// liquid line. Picture y runs downwards.
void bottle(Picture& p, Color glass, Color glassDark, Color liquid, float liquidTop, bool foil) {
    const float w = float(p.width()), h = float(p.height());
    // In a 100 by 200 picture the body starts at y 84 and the neck is 34 wide.
    const float bodyTop = h * 0.42f, neckW = w * 0.34f;
    // The points run clockwise from the neck's top left, down the right side and back up the left.
    // Neighbours in the list are joined, so a new point must go in at its place along the outline.
    std::vector<glm::vec2> outline{{w * 0.5f - neckW / 2, h * 0.04f}, {w * 0.5f + neckW / 2, h * 0.04f},
                                   {w * 0.5f + neckW / 2, h * 0.26f}, {w - 5, bodyTop},
                                   {w - 5, h - 10},                    {w - 14, h - 4},
                                   {14, h - 4},                        {5, h - 10},
                                   {5, bodyTop},                       {w * 0.5f - neckW / 2, h * 0.26f}};
    p.fillOutlined(sh::polygon(outline), Paint::horizontal(glass, glassDark, 0, w), 4, kLine);
    // A fully transparent liquid means an empty bottle, which is how material 1 is drawn.
    if (liquid.a > 0) {
        // The fraction is measured from the top, so a smaller value means a fuller bottle. At
        // height 200, 0.48 puts the surface at 96 and the liquid ends at 186, above the base at
        // 196.
        const float top = h * liquidTop;
        p.fill(sh::roundedRect(9, top, w - 18, h - 14 - top, 6), Paint::vertical(liquid, withAlpha(liquid, 1), top, h));
        p.fill(sh::roundedRect(9, top, w - 18, 4, 2), Paint::solid(Color{1, 1, 1, 0.35f}));
    }
    // label
    p.fillRoundedRect(8, h * 0.56f, w - 16, h * 0.16f, 4, Paint::solid(hex("#f4ecd8")));
    p.fillRoundedRect(8, h * 0.62f, w - 16, h * 0.04f, 2, Paint::solid(hex("#e5484d")));
    // highlight
    p.fillRoundedRect(w * 0.2f, bodyTop + 8, w * 0.12f, h * 0.5f, w * 0.06f, Paint::solid(Color{1, 1, 1, 0.45f}));
    p.fillRoundedRect(w * 0.5f - neckW * 0.15f, h * 0.07f, neckW * 0.18f, h * 0.16f, 3, Paint::solid(Color{1, 1, 1, 0.4f}));
    // Foil or lip is drawn last to cover the neck's open top edge. The foil reaches down a fifth
    // of the height and hides much of the neck highlight, while the plain lip is a thin band 3
    // pixels wider than the neck on each side.
    if (foil) {
        p.fillOutlined(sh::roundedRect(w * 0.5f - neckW / 2 - 2, 2, neckW + 4, h * 0.2f, 4),
                       Paint::vertical(hex("#ffe27a"), hex("#c99a16"), 0, h * 0.2f), 3, hex("#7a5200"));
    } else {
        p.fillOutlined(sh::roundedRect(w * 0.5f - neckW / 2 - 3, 2, neckW + 6, h * 0.045f, 3), Paint::solid(glassDark), 3, kLine);
    }
}

// A plate standing on edge: rim, well and a blue pattern ring.
void dish(Picture& p) {
    const float w = float(p.width()), h = float(p.height());
    // The smaller side sets the radius so the plate stays round, with 4 pixels left for the
    // outline: 100 by 120 gives 46.
    const float c = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 4;
    p.fillOutlined(sh::circle(c, cy, r), Paint::vertical(hex("#ffffff"), hex("#b9d6ea"), cy - r, cy + r), 4, kLine);
    p.stroke(sh::circle(c, cy, r * 0.82f), 6, Paint::solid(hex("#3d8bff")));
    // The gradient spans the whole plate, not just the well, so the well shows only its middle
    // part.
    p.fill(sh::circle(c, cy, r * 0.62f), Paint::vertical(hex("#e8f3fb"), hex("#c4dcee"), cy - r, cy + r));
    // Twelve dots stand 30 degrees apart on a circle at 0.72 of the radius, between the well's
    // edge at 0.62 and the blue ring at 0.82.
    for (int i = 0; i < 12; ++i) {
        const float a = float(i) * kPi / 6;
        p.fillCircle(c + std::cos(a) * r * 0.72f, cy + std::sin(a) * r * 0.72f, 5, Paint::solid(hex("#2b6fd6")));
    }
    p.fill(sh::ellipse(c - r * 0.35f, cy - r * 0.45f, r * 0.28f, r * 0.1f), Paint::solid(Color{1, 1, 1, 0.7f}));
}

// A cardboard box with flaps and tape.
void paperBox(Picture& p) {
    const float w = float(p.width()), h = float(p.height());
    p.fillOutlined(sh::roundedRect(4, h * 0.18f, w - 8, h * 0.8f, 8), Paint::vertical(hex("#e0b47a"), hex("#b5834a"), 0, h), 4,
                   kLine);
    // flaps
    p.fillOutlined(sh::polygon({{6, h * 0.2f}, {w * 0.5f, h * 0.2f}, {w * 0.46f, 4}, {16, h * 0.08f}}),
                   Paint::solid(hex("#d3a468")), 3, kLine);
    p.fillOutlined(sh::polygon({{w * 0.5f, h * 0.2f}, {w - 6, h * 0.2f}, {w - 16, h * 0.08f}, {w * 0.54f, 4}}),
                   Paint::solid(hex("#c8985c")), 3, kLine);
    // The tape comes after the flaps because it covers the seam where they meet, at half the
    // width.
    p.fillRoundedRect(w * 0.44f, h * 0.18f, w * 0.12f, h * 0.8f, 2, Paint::solid(hex("#f2dca8")));
    p.fillRoundedRect(w * 0.14f, h * 0.62f, w * 0.22f, h * 0.14f, 3, Paint::solid(hex("#8a5a2b")));
    p.stroke(sh::polygon({{w * 0.7f, h * 0.55f}, {w * 0.8f, h * 0.45f}, {w * 0.9f, h * 0.55f}}), 4, Paint::solid(hex("#8a5a2b")));
}

// A steel plate on a post: riveted; the signal card carries a yellow warning face.
void ironCard(Picture& p, bool signal) {
    const float w = float(p.width()), h = float(p.height());
    // The post is drawn first so that the plate or the triangle hides its upper end.
    p.fillOutlined(sh::roundedRect(w * 0.44f, h * 0.6f, w * 0.12f, h * 0.4f - 2, 3), Paint::solid(hex("#4a5f91")), 3, kLine);
    if (signal) {
        const std::vector<glm::vec2> tri{{w * 0.5f, 6}, {w - 6, h * 0.8f}, {6, h * 0.8f}};
        p.fillOutlined(sh::polygon(tri), Paint::vertical(hex("#ffd23f"), hex("#e0a912"), 0, h), 5, kLine);
        // Bar and dot together form the exclamation mark; the return below then skips the rivets
        // and the ring of the plain card.
        p.fillRoundedRect(w * 0.46f, h * 0.3f, w * 0.08f, h * 0.26f, 4, Paint::solid(kLine));
        p.fillCircle(w * 0.5f, h * 0.66f, w * 0.05f, Paint::solid(kLine));
        return;
    }
    p.fillOutlined(sh::roundedRect(4, 4, w - 8, h * 0.66f, 10), Paint::vertical(hex("#a9b6d6"), hex("#5a6c98"), 0, h * 0.7f), 5,
                   kLine);
    p.fillRoundedRect(14, 14, w - 28, 8, 4, Paint::solid(Color{1, 1, 1, 0.35f}));
    for (float x : {18.0f, w - 18}) {
        // The rivets sit 14 pixels in from the plate's edges. The plate's bottom is at 4 + 0.66h,
        // hence 0.66h - 10 here.
        for (float y : {18.0f, h * 0.66f - 10}) p.fillOutlined(sh::circle(x, y, 6), Paint::solid(hex("#c9d3ea")), 2, kLine);
    }
    p.stroke(sh::circle(w * 0.5f, h * 0.36f, h * 0.16f), 7, Paint::solid(hex("#26334f")));
    p.fillCircle(w * 0.5f, h * 0.36f, h * 0.05f, Paint::solid(hex("#e5484d")));
}

// A wooden crate: planks, a frame and a cross brace; the heavy one is darker and banded.
void woodBox(Picture& p, bool heavy) {
    const float w = float(p.width()), h = float(p.height());
    const Color light = heavy ? hex("#9a5f2e") : hex("#c98a4b"), dark = heavy ? hex("#6b3d18") : hex("#94592a");
    p.fillOutlined(sh::roundedRect(4, 4, w - 8, h - 8, 6), Paint::vertical(light, dark, 0, h), 4, kLine);
    // Three seams make four planks: at height 108 they lie at 29, 54 and 79. Starting at 0 would
    // put one on the crate's top edge.
    for (int i = 1; i < 4; ++i) {
        const float y = 4 + (h - 8) * float(i) / 4.0f;
        p.fillRoundedRect(8, y - 1.5f, w - 16, 3, 1, Paint::solid(withAlpha(kLine, 0.45f)));
    }
    const float f = 18;
    // The path lies half a frame width inside the crate, so an 18-pixel stroke centred on it
    // covers 4 to 22 pixels from the picture's edge.
    p.stroke(sh::roundedRect(4 + f / 2, 4 + f / 2, w - 8 - f, h - 8 - f, 4), f, Paint::solid(dark));
    p.fillPolygon({{f, f + 6}, {f + 6, f}, {w - f, h - f - 6}, {w - f - 6, h - f}}, Paint::solid(dark));
    if (heavy) {
        // The steel bands go over the frame and the brace, so they have to follow both.
        for (float x : {w * 0.3f, w * 0.7f})
            p.fillOutlined(sh::roundedRect(x - 7, 4, 14, h - 8, 3), Paint::vertical(hex("#8a9bc4"), hex("#3e4f78"), 0, h), 2, kLine);
    }
    // The nails are centred in the frame: 18 / 2 + 4 = 13 pixels from the picture's edge.
    for (float x : {f / 2 + 4, w - f / 2 - 4})
        for (float y : {f / 2 + 4, h - f / 2 - 4}) p.fillCircle(x, y, 4, Paint::solid(hex("#c9d3ea")));
}

// A steel bucket with hoops and a handle.
void bucket(Picture& p) {
    const float w = float(p.width()), h = float(p.height());
    // The handle is a whole ellipse; the body and rim drawn after it hide its lower part, leaving
    // an arc.
    p.stroke(sh::ellipse(w * 0.5f, h * 0.2f, w * 0.38f, h * 0.18f), 6, Paint::solid(hex("#3e4f78")));
    const std::vector<glm::vec2> body{{6, h * 0.24f}, {w - 6, h * 0.24f}, {w - 18, h - 6}, {18, h - 6}};
    p.fillOutlined(sh::polygon(body), Paint::horizontal(hex("#8a9bc4"), hex("#4a5f91"), 0, w), 4, kLine);
    p.fillOutlined(sh::ellipse(w * 0.5f, h * 0.24f, w * 0.5f - 6, h * 0.06f), Paint::solid(hex("#26334f")), 3, kLine);
    for (float t : {0.45f, 0.8f}) {
        // The hoops follow the tapering sides, whose inset grows from 6 at 0.24 of the height
        // towards 18 at the bottom. At 0.8 the inset is about 14.8, and the hoop sticks out 2
        // pixels beyond that on each side.
        const float y = h * t, inset = 6 + 12 * (t - 0.24f) / 0.76f;
        p.fillOutlined(sh::roundedRect(inset - 2, y - 6, w - 2 * inset + 4, 12, 4), Paint::solid(hex("#5a6c98")), 2, kLine);
    }
    p.fillRoundedRect(w * 0.22f, h * 0.32f, w * 0.08f, h * 0.55f, 4, Paint::solid(Color{1, 1, 1, 0.3f}));
}

Picture target(int material) {
    // Materials count from 1 and rows from 0, so material must be at least 1. Columns 3 and 4 give
    // the picture's width and height.
    const auto& row = GameConfigMnger::shootMaterialConfig[size_t(material - 1)];
    Picture p(row[3], row[4]);
    switch (material) {
        case 1: bottle(p, hex("#bff3ffcc"), hex("#59c7e6cc"), Color::clear(), 0, false); break;
        case 2: bottle(p, hex("#7a2030e6"), hex("#3d0c18e6"), hex("#c4283ccc"), 0.5f, false); break;
        case 3: bottle(p, hex("#3fa860e6"), hex("#15552ae6"), hex("#1e7a3acc"), 0.48f, false); break;
        case 4: bottle(p, hex("#2f6b4ae6"), hex("#123824e6"), hex("#ffe27a99"), 0.52f, true); break;
        case 5: dish(p); break;
        case 6: paperBox(p); break;
        case 7: ironCard(p, true); break;
        case 8: ironCard(p, false); break;
        case 9: woodBox(p, false); break;
        case 10: woodBox(p, true); break;
        // Material 11, the last one registered, ends up here.
        default: bucket(p); break;
    }
    return p;
}

// The belt: a dark rubber band with cleats over a steel frame.
Picture belt(int w, int h) {
    Picture p(w, h);
    const float fw = float(w), fh = float(h);
    p.fillOutlined(sh::roundedRect(2, 2, fw - 4, fh - 4, fh * 0.45f), Paint::vertical(hex("#3a4560"), hex("#1b2338"), 0, fh), 4,
                   kLine);
    // At the registered width of 760 the cleats start at 30, 90 and so on up to 690, twelve in
    // all; the limit keeps them off the rounded right end.
    for (float x = 30; x < fw - 20; x += 60) p.fillRoundedRect(x, 8, 10, fh - 16, 4, Paint::solid(hex("#4a5f91")));
    p.fillRoundedRect(14, 6, fw - 28, 5, 2, Paint::solid(Color{1, 1, 1, 0.18f}));
    return p;
}

// A soft oval shadow under each target.
Picture shadow(int w, int h) {
    Picture p(w, h);
    // Six faint ovals overlap to fake a blur. The rim is covered once at 0.09, the centre six
    // times, which adds up to about 1 - 0.91^6 = 0.43.
    for (int i = 6; i >= 1; --i) {
        const float k = float(i) / 6.0f;
        p.fill(sh::ellipse(float(w) / 2, float(h) / 2, float(w) / 2 * k, float(h) / 2 * k), Paint::solid(Color{0, 0, 0, 0.09f}));
    }
    return p;
}

// Initialising this constant does the registration, so no other code has to call registerAll
// first.
[[maybe_unused]] const bool kRegistered = [] {
    TimedLevelSprites::registerAll();
    return true;
}();

}  // namespace

void TimedLevelSprites::registerAll() {
    using engine::SpritePainters;
    // The first name added stands for the whole set, so a repeated call adds nothing twice.
    if (SpritePainters::has("UI/timed/mt_1")) return;
    // The number is captured by value because the lambda outlives the loop variable.
    for (int m = 1; m <= 11; ++m) SpritePainters::add("UI/timed/mt_" + std::to_string(m), [m] { return target(m); });
    SpritePainters::add("UI/timed/belt", [] { return belt(760, 56); });
    SpritePainters::add("UI/timed/shadow", [] { return shadow(120, 28); });
}
