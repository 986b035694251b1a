/*
 * Paints the range's pictures in code and registers them with SpritePainters under "UI/range/"
 * names. Registration happens while the program's statics are initialised and stores only small
 * lambdas, each fixing a shape and a pixel size; the drawing is done when a lambda is called. The
 * painters work alike: they derive coordinates from the size, with y growing downward, and lay
 * shapes from back to front, so the order of the fill calls decides what stays visible.
 */
#include "range/RangeSprites.h"

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/math/Color.h"
#include "engine/render/Picture.h"
#include "engine/render/SpritePainters.h"

namespace {

using engine::Color;
using engine::Paint;
using engine::Picture;
namespace sh = engine::shapes;

// A string that does not parse gives white instead of an error.
Color hex(const char* h) { return engine::Color::fromHex(h).value_or(Color::white()); }
constexpr float kPi = 3.14159265f;
const Color kLine = Color{0.078f, 0.106f, 0.18f, 1};  // #141b2e

// Paper target twelve ring widths across: rings 5 to 9 alternate paper white and
// dark, the ten ring is red with a white spot.
Picture ringTarget(int size) {
    const float s = float(size), c = s / 2, w = s / 12;
    Picture p(size, size);
    p.fillCircle(c, c, c, Paint::solid(kLine));
    const Color paper = hex("#f4ecd8"), dark = hex("#2c3a5c");
    // Largest disc first, as each smaller one covers the middle of the last. At size 480 a ring is
    // 40 wide, so the radii run 237, 200, 160, 120, 80; the 3 taken off the outermost leaves a
    // dark rim.
    for (int ring = 5; ring >= 1; --ring) {
        const float r = w * float(ring + 1) - (ring == 5 ? 3.0f : 0.0f);
        p.fillCircle(c, c, r, Paint::solid(ring % 2 == 1 ? paper : dark));
    }
    // fine rule between rings
    for (int ring = 1; ring <= 5; ++ring) p.stroke(sh::circle(c, c, w * float(ring + 1)), 1.5f, Paint::solid(Color{0, 0, 0, 0.35f}));
    // The gradient runs only from c - w to c + w, so this small disc shows the full change of red.
    p.fillOutlined(sh::circle(c, c, w), Paint::vertical(hex("#ff5a4f"), hex("#c9202a"), c - w, c + w), 2.5f, hex("#6e1114"));
    p.fillCircle(c, c, w * 0.22f, Paint::solid(Color{1, 1, 1, 0.9f}));
    // a soft paper shine on the upper left
    p.fill(sh::ellipse(c - s * 0.22f, c - s * 0.26f, s * 0.12f, s * 0.06f), Paint::solid(Color{1, 1, 1, 0.18f}));
    return p;
}

// The rail the target slides on: a steel bar with bolts.
Picture rail(int w, int h) {
    Picture p(w, h);
    p.fillOutlined(sh::roundedRect(2, 2, float(w - 4), float(h - 4), float(h) * 0.35f),
                   Paint::vertical(hex("#8a9bc4"), hex("#3e4f78"), 0, float(h)), 3, kLine);
    // At a width of 720 this sets twelve bolts, from x 28 to 644.
    for (float x = 28; x < float(w) - 20; x += 56) p.fillCircle(x, float(h) / 2, float(h) * 0.16f, Paint::solid(hex("#26334f")));
    return p;
}

// A gear with teeth and a hub; the spokes show it turning.
Picture gear(int size) {
    const float s = float(size), c = s / 2;
    Picture p(size, size);
    std::vector<glm::vec2> pts;
    const int teeth = 10;
    // Four points make a tooth, 9 degrees apart: two on the outer radius, two on the inner, with
    // the slopes between them. At size 96 the radii are 46 and about 37.4.
    for (int i = 0; i < teeth * 4; ++i) {
        const float a = float(i) * kPi * 2 / float(teeth * 4);
        const float r = (i % 4 == 0 || i % 4 == 1) ? c - 2 : c * 0.78f;
        pts.push_back({c + r * std::cos(a), c + r * std::sin(a)});
    }
    p.fillOutlined(sh::polygon(pts), Paint::vertical(hex("#a9b6d6"), hex("#5a6c98"), 0, s), 2.5f, kLine);
    p.fillOutlined(sh::circle(c, c, c * 0.5f), Paint::solid(hex("#4a5f91")), 2, kLine);
    for (int i = 0; i < 3; ++i) {
        const float a = float(i) * kPi * 2 / 3;
        // d points along the spoke and n across it, with the length of half the spoke's width. The
        // spoke stops at 0.48 of the radius, just inside the 0.5 disc beneath it.
        const glm::vec2 d{std::cos(a), std::sin(a)}, n{-d.y * c * 0.09f, d.x * c * 0.09f};
        p.fillPolygon({{c - n.x, c - n.y}, {c + d.x * c * 0.48f - n.x, c + d.y * c * 0.48f - n.y},
                       {c + d.x * c * 0.48f + n.x, c + d.y * c * 0.48f + n.y}, {c + n.x, c + n.y}},
                      Paint::solid(hex("#c9d3ea")));
    }
    // Painted last to cover the place where the three spokes meet.
    p.fillOutlined(sh::circle(c, c, c * 0.16f), Paint::solid(hex("#ffd23f")), 2, hex("#7a5200"));
    return p;
}

// Sights, white with a dark outline; each gun family its own reticle.
void reticleLine(Picture& p, float x0, float y0, float x1, float y1, float w) {
    // The two ends must differ, because a zero length cannot be normalized. For a line from (0,0)
    // to (10,0) of width 6, n is (0,3) and the corners lie 3 above and 3 below it.
    const glm::vec2 d = glm::normalize(glm::vec2{x1 - x0, y1 - y0});
    const glm::vec2 n{-d.y * w / 2, d.x * w / 2};
    std::vector<glm::vec2> q{{x0 - n.x, y0 - n.y}, {x1 - n.x, y1 - n.y}, {x1 + n.x, y1 + n.y}, {x0 + n.x, y0 + n.y}};
    p.fillOutlined(sh::polygon(q), Paint::solid(Color::white()), 2.5f, kLine);
}
void ringStroke(Picture& p, float c, float r, float w) {
    // The dark stroke is 5 wider and goes under the white one, leaving a 2.5 edge on each side to
    // match the outline of the lines and dots.
    p.stroke(sh::circle(c, c, r), w + 5, Paint::solid(kLine));
    p.stroke(sh::circle(c, c, r), w, Paint::solid(Color::white()));
}
void dot(Picture& p, float c, float r, Color fill) { p.fillOutlined(sh::circle(c, c, r), Paint::solid(fill), 2.5f, kLine); }

// The kind numbers are tied to the registrations in registerAll; a number outside 0 to 3 gets the
// rifle sight.
Picture aim(int kind, int size) {
    const float s = float(size), c = s / 2;
    Picture p(size, size);
    const Color red = hex("#ff3b3b");
    switch (kind) {
    case 0:  // hand gun: a ring and four short ticks
        ringStroke(p, c, s * 0.3f, 5);
        // The ticks cross the ring: at size 128 they run from about 28 to 56 from the centre, with
        // the ring at about 38.
        for (int i = 0; i < 4; ++i) {
            const float a = float(i) * kPi / 2;
            reticleLine(p, c + std::cos(a) * s * 0.22f, c + std::sin(a) * s * 0.22f, c + std::cos(a) * s * 0.44f,
                        c + std::sin(a) * s * 0.44f, 6);
        }
        dot(p, c, 6, red);
        break;
    case 1:  // shotgun: a wide ring of pellets' spread
        ringStroke(p, c, s * 0.4f, 5);
        ringStroke(p, c, s * 0.16f, 4);
        for (int i = 0; i < 8; ++i) {
            const float a = float(i) * kPi / 4 + kPi / 8;
            dot(p, c + std::cos(a) * s * 0.28f, 5, Color::white());
            (void)a;
        }
        dot(p, c, 5, red);
        break;
    case 2:  // submachine gun: corner brackets
        for (int i = 0; i < 4; ++i) {
            // The low bit of i picks left or right, the next one top or bottom: i = 2 gives -1 and
            // 1, the lower left corner. Both arms run from the corner inward.
            const float sx = (i % 2) ? 1.0f : -1.0f, sy = (i / 2) ? 1.0f : -1.0f;
            const float x = c + sx * s * 0.34f, y = c + sy * s * 0.34f;
            reticleLine(p, x, y, x - sx * s * 0.16f, y, 6);
            reticleLine(p, x, y, x, y - sy * s * 0.16f, 6);
        }
        reticleLine(p, c - s * 0.08f, c, c + s * 0.08f, c, 5);
        reticleLine(p, c, c - s * 0.08f, c, c + s * 0.08f, 5);
        break;
    case 3:  // sniper: a thin full cross in a ring with a mil-dot
        ringStroke(p, c, s * 0.44f, 4);
        // The four arms stop 0.06 of the size short of the centre, about 7.7 pixels at 128, so the
        // red dot stands free.
        reticleLine(p, c - s * 0.44f, c, c - s * 0.06f, c, 4);
        reticleLine(p, c + s * 0.06f, c, c + s * 0.44f, c, 4);
        reticleLine(p, c, c - s * 0.44f, c, c - s * 0.06f, 4);
        reticleLine(p, c, c + s * 0.06f, c, c + s * 0.44f, 4);
        // These go on after the right arm, at 12.8, 25.6 and 38.4 pixels from the centre for size
        // 128.
        for (int i = 1; i <= 3; ++i) dot(p, c + float(i) * s * 0.1f, 3, Color::white());
        dot(p, c, 4, red);
        break;
    default:  // rifles, machine guns, gatlings: chevron and open cross
        reticleLine(p, c - s * 0.42f, c, c - s * 0.14f, c, 6);
        reticleLine(p, c + s * 0.14f, c, c + s * 0.42f, c, 6);
        reticleLine(p, c, c + s * 0.14f, c, c + s * 0.42f, 6);
        // The two strokes meet at the exact centre, forming a V whose tip is the aiming point; the
        // red dot is painted last so that it covers the joint.
        reticleLine(p, c - s * 0.1f, c - s * 0.1f, c, c, 5);
        reticleLine(p, c, c, c + s * 0.1f, c - s * 0.1f, 5);
        ringStroke(p, c, s * 0.3f, 3);
        dot(p, c, 5, red);
        break;
    }
    return p;
}

// A dark hole torn in paper, with a light torn rim.
Picture bulletHole(int size) {
    const float s = float(size), c = s / 2;
    Picture p(size, size);
    std::vector<glm::vec2> rim;
    // Alternating radii give seven ragged points. The two discs that follow are smaller than the
    // inner radius, so the light rim shows all round.
    for (int i = 0; i < 14; ++i) {
        const float a = float(i) * kPi * 2 / 14;
        const float r = c * ((i % 2) ? 0.78f : 0.96f);
        rim.push_back({c + r * std::cos(a), c + r * std::sin(a)});
    }
    p.fill(sh::polygon(rim), Paint::solid(hex("#fff6df")));
    p.fillCircle(c, c, c * 0.6f, Paint::solid(hex("#5a3b1a")));
    p.fillCircle(c, c, c * 0.46f, Paint::solid(hex("#120c08")));
    return p;
}

// The big gem of the bonus round: a faceted cut gem in the gem colours.
Picture bigGem(int size) {
    const float s = float(size);
    Picture p(size, size);
    const Color line = hex("#0b5577");
    // Flat top, widest line at 0.38 of the height, tip at 0.95. At size 300 these are y 36, 114
    // and 285.
    const std::vector<glm::vec2> outline{{s * 0.28f, s * 0.12f}, {s * 0.72f, s * 0.12f}, {s * 0.95f, s * 0.38f},
                                         {s * 0.5f, s * 0.95f},  {s * 0.05f, s * 0.38f}};
    p.fillOutlined(sh::polygon(outline), Paint::vertical(hex("#c8f4ff"), hex("#1ea5e0"), s * 0.12f, s * 0.95f), s * 0.025f,
                   line);
    // The facets overpaint the base: first the whole lower half, then its lighter middle, then the
    // two upper corners. The upper middle stays uncovered and shows the base gradient.
    p.fillPolygon({{s * 0.05f, s * 0.38f}, {s * 0.95f, s * 0.38f}, {s * 0.5f, s * 0.95f}},
                  Paint::vertical(hex("#4fd1ff"), hex("#0d7db3"), s * 0.38f, s * 0.95f));
    p.fillPolygon({{s * 0.28f, s * 0.38f}, {s * 0.72f, s * 0.38f}, {s * 0.5f, s * 0.95f}}, Paint::solid(hex("#7fe0ff")));
    p.fillPolygon({{s * 0.28f, s * 0.12f}, {s * 0.5f, s * 0.38f}, {s * 0.05f, s * 0.38f}}, Paint::solid(hex("#e6fbff")));
    p.fillPolygon({{s * 0.72f, s * 0.12f}, {s * 0.95f, s * 0.38f}, {s * 0.5f, s * 0.38f}}, Paint::solid(hex("#9be8ff")));
    // Each edge is a sliver of a triangle, 2 pixels wide at the top, whose stroked outline reads
    // as a single line down to the tip. The widest line below is made the same way from a thin
    // strip.
    for (float x : {0.28f, 0.5f, 0.72f})
        p.stroke(sh::polygon({{s * x - 1, s * 0.38f}, {s * 0.5f, s * 0.95f}, {s * x + 1, s * 0.38f}}), 1.5f,
                 Paint::solid(Color{0.04f, 0.33f, 0.47f, 0.5f}));
    p.stroke(sh::polygon({{s * 0.05f, s * 0.38f}, {s * 0.95f, s * 0.38f}, {s * 0.95f, s * 0.39f}, {s * 0.05f, s * 0.39f}}),
             2, Paint::solid(line));
    p.fill(sh::ellipse(s * 0.33f, s * 0.22f, s * 0.08f, s * 0.035f), Paint::solid(Color{1, 1, 1, 0.85f}));
    return p;
}

// A shard of gem, one of three shapes.
Picture shard(int kind, int size) {
    const float s = float(size);
    Picture p(size, size);
    std::vector<glm::vec2> pts;
    // Kinds other than 0 and 1 take the third shape.
    if (kind == 0) pts = {{s * 0.5f, s * 0.05f}, {s * 0.92f, s * 0.6f}, {s * 0.3f, s * 0.95f}};
    else if (kind == 1) pts = {{s * 0.1f, s * 0.3f}, {s * 0.7f, s * 0.08f}, {s * 0.92f, s * 0.7f}, {s * 0.35f, s * 0.9f}};
    else pts = {{s * 0.2f, s * 0.1f}, {s * 0.9f, s * 0.4f}, {s * 0.15f, s * 0.85f}};
    p.fillOutlined(sh::polygon(pts), Paint::vertical(hex("#d9f7ff"), hex("#1ea5e0"), 0, s), 2, hex("#0b5577"));
    return p;
}

// The round fire button of single-shot guns: a red button with a crosshair.
Picture fireButton(int size) {
    const float s = float(size), c = s / 2;
    Picture p(size, size);
    // The shadow sits 4 lower with a radius 4 smaller, so it just touches the bottom edge: at size
    // 200, centre 104 plus radius 96 is 200.
    p.fillCircle(c, c + 4, c - 4, Paint::solid(Color{0, 0, 0, 0.35f}));
    p.fillOutlined(sh::circle(c, c, c - 6), Paint::vertical(hex("#ff7a5c"), hex("#d22c2c"), 0, s), 5, hex("#6e1114"));
    p.stroke(sh::circle(c, c, c * 0.62f), 5, Paint::solid(Color{1, 1, 1, 0.85f}));
    // Each bar is as long as the button's half size and centred, so it ends at 0.5 of that half
    // size, inside the ring at 0.62.
    p.fillRoundedRect(c - 3, c - c * 0.5f, 6, c, 3, Paint::solid(Color{1, 1, 1, 0.85f}));
    p.fillRoundedRect(c - c * 0.5f, c - 3, c, 6, 3, Paint::solid(Color{1, 1, 1, 0.85f}));
    p.fill(sh::ellipse(c - c * 0.35f, c - c * 0.5f, c * 0.25f, c * 0.1f), Paint::solid(Color{1, 1, 1, 0.35f}));
    return p;
}

// The combo slider's knob: a grip with down chevrons.
Picture sliderKnob(int w, int h) {
    Picture p(w, h);
    const float fw = float(w), fh = float(h);
    p.fillOutlined(sh::roundedRect(4, 4, fw - 8, fh - 8, fh * 0.3f), Paint::vertical(hex("#ff9a4a"), hex("#d9620c"), 0, fh), 4,
                   hex("#7a3300"));
    for (int i = 0; i < 2; ++i) {
        const float y = fh * (0.35f + 0.22f * float(i));
        // The points follow the lower edge from left to right and return along the upper one; that
        // order keeps the outline from crossing itself. At height 110 the chevrons start at y 38.5
        // and 62.7.
        p.fillPolygon({{fw * 0.3f, y}, {fw * 0.5f, y + fh * 0.14f}, {fw * 0.7f, y}, {fw * 0.62f, y}, {fw * 0.5f, y + fh * 0.07f},
                       {fw * 0.38f, y}},
                      Paint::solid(Color::white()));
    }
    return p;
}

// A flash of muzzle light.
Picture muzzleLight(int size) {
    const float s = float(size), c = s / 2;
    Picture p(size, size);
    // Faint discs stacked into a glow: the rim gets one layer of 0.12, the middle all eight, which
    // blend to about 0.64.
    for (int i = 8; i >= 1; --i) {
        const float r = c * float(i) / 8.0f;
        p.fillCircle(c, c, r, Paint::solid(Color{1, 0.62f, 0.15f, 0.12f}));
    }
    std::vector<glm::vec2> star;
    // Sixteen points with alternating radii make eight rays. The pale core that follows, at 0.2,
    // stays just inside the notches at 0.22.
    for (int i = 0; i < 16; ++i) {
        const float a = float(i) * kPi / 8;
        const float r = (i % 2) ? c * 0.22f : c * 0.7f;
        star.push_back({c + r * std::cos(a), c + r * std::sin(a)});
    }
    p.fill(sh::polygon(star), Paint::solid(Color{1, 0.86f, 0.3f, 1}));
    p.fillCircle(c, c, c * 0.2f, Paint::solid(Color{1, 1, 0.9f, 1}));
    return p;
}

// The soft warm glow over the range on each shot: bright in the middle, gone at the edge.
Picture shotFlash(int size) {
    const float c = float(size) / 2;
    Picture p(size, size);
    // Ten layers of 0.035 blend to about 0.3 in the middle, so the flash tints what lies behind it
    // without hiding it.
    for (int i = 10; i >= 1; --i) p.fillCircle(c, c, c * float(i) / 10.0f, Paint::solid(Color{1, 0.93f, 0.7f, 0.035f}));
    return p;
}

// Exists only for its initialiser, which runs registerAll during static initialisation;
// SpritePainters must therefore accept entries that early.
[[maybe_unused]] const bool kRegistered = [] {
    RangeSprites::registerAll();
    return true;
}();

}  // namespace

void RangeSprites::registerAll() {
    using engine::SpritePainters;
    // The target's name stands for the whole set, so a repeated call adds nothing. Renaming that
    // entry means changing this test too.
    if (SpritePainters::has("UI/range/target")) return;
    SpritePainters::add("UI/range/target", [] { return ringTarget(480); });
    SpritePainters::add("UI/range/rail", [] { return rail(720, 28); });
    SpritePainters::add("UI/range/gear", [] { return gear(96); });
    // The first argument selects the case in aim(). These names differ from the "UI/Aim_..." ones
    // that RangeSight loads.
    SpritePainters::add("UI/range/aim_gun", [] { return aim(0, 128); });
    SpritePainters::add("UI/range/aim_shot", [] { return aim(1, 128); });
    SpritePainters::add("UI/range/aim_submachine", [] { return aim(2, 128); });
    SpritePainters::add("UI/range/aim_sniper", [] { return aim(3, 128); });
    SpritePainters::add("UI/range/aim_rifle", [] { return aim(4, 128); });
    SpritePainters::add("UI/range/hole", [] { return bulletHole(28); });
    SpritePainters::add("UI/range/biggem", [] { return bigGem(300); });
    SpritePainters::add("UI/range/shard0", [] { return shard(0, 40); });
    SpritePainters::add("UI/range/shard1", [] { return shard(1, 40); });
    SpritePainters::add("UI/range/shard2", [] { return shard(2, 40); });
    SpritePainters::add("UI/range/fire", [] { return fireButton(200); });
    SpritePainters::add("UI/range/knob", [] { return sliderKnob(150, 110); });
    SpritePainters::add("UI/range/muzzle", [] { return muzzleLight(200); });
    SpritePainters::add("UI/range/flash", [] { return shotFlash(260); });
}
