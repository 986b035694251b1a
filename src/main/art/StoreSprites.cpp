/*
 * Paints the store's marks and buttons in code and offers them to SpritePainters under
 * "UI/store/..." paths. The painters return a Picture by value and build it up in layers, so later
 * fills hide parts of earlier ones. The registration is started by a static initialiser.
 */
#include "main/art/StoreSprites.h"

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

// Gives white for text that does not parse as a colour.
Color hex(const char* h) { return engine::Color::fromHex(h).value_or(Color::white()); }

// Red round button with a white cross.
Picture closeButton(int size) {
    const float s = float(size), c = s / 2;
    Picture p(size, size);
    p.fillOutlined(sh::circle(c, c, c - 2), Paint::vertical(hex("#ff6a6e"), hex("#e5484d"), 0, s), s * 0.07f,
                   hex("#6e1114"));
    const float a = s * 0.2f, w = s * 0.075f;
    // two thick diagonals as polygons
    const float d = w * 0.99f;
    // The bar runs along the diagonal from c - a to c + a, and its corners are pushed sideways by
    // d in both x and y. For a side of 64, d is about 4.75 and the bar about 13.4 thick (2 * d *
    // root 2).
    p.fillPolygon({{c - a - d, c - a + d}, {c - a + d, c - a - d}, {c + a + d, c + a - d}, {c + a - d, c + a + d}},
                  Paint::solid(Color::white()));
    // The same bar mirrored left to right.
    p.fillPolygon({{c + a - d, c - a - d}, {c + a + d, c - a + d}, {c - a + d, c + a + d}, {c - a - d, c + a - d}},
                  Paint::solid(Color::white()));
    return p;
}

// Orange round play mark with a white triangle (the video colour).
Picture playMark(int size) {
    const float s = float(size), c = s / 2;
    Picture p(size, size);
    p.fillOutlined(sh::circle(c, c, c - 2), Paint::vertical(hex("#ffa04a"), hex("#ff8a25"), 0, s), s * 0.06f,
                   hex("#7a3300"));
    p.fillPolygon({{c - s * 0.14f, c - s * 0.22f}, {c + s * 0.24f, c}, {c - s * 0.14f, c + s * 0.22f}},
                  Paint::solid(Color::white()));
    return p;
}

// Small film-camera mark for buttons that play a video.
Picture videoIcon(int w, int h) {
    const float W = float(w), H = float(h);
    Picture p(w, h);
    // The body's right edge and the lens's point meet at 0.66 W; the lens is painted second and so
    // covers the outline there.
    p.fillOutlined(sh::roundedRect(2, H * 0.18f, W * 0.66f, H * 0.64f, H * 0.14f), Paint::solid(Color::white()), 3,
                   hex("#7a3300"));
    p.fillOutlined(sh::polygon({{W * 0.66f, H * 0.5f}, {W - 2, H * 0.2f}, {W - 2, H * 0.8f}}),
                   Paint::solid(Color::white()), 3, hex("#7a3300"));
    p.fillPolygon({{W * 0.24f, H * 0.34f}, {W * 0.44f, H * 0.5f}, {W * 0.24f, H * 0.66f}}, Paint::solid(hex("#ff8a25")));
    return p;
}

// A padlock on a dark plate, for rows not yet reached.
Picture lockPlate(int size) {
    const float s = float(size), c = s / 2;
    Picture p(size, size);
    // The shackle is a stroked rounded rectangle whose corner radius is half its width, which
    // makes the top a half circle. Its lower part reaches to 0.64 and vanishes behind the body,
    // which starts at 0.4.
    p.stroke(sh::roundedRect(c - s * 0.2f, s * 0.14f, s * 0.4f, s * 0.5f, s * 0.2f), s * 0.09f,
             Paint::solid(hex("#b9c0d4")));
    p.fillOutlined(sh::roundedRect(s * 0.18f, s * 0.4f, s * 0.64f, s * 0.5f, s * 0.1f),
                   Paint::vertical(hex("#ffd23f"), hex("#e0a000"), s * 0.4f, s * 0.9f), 3, hex("#7a5200"));
    p.fillCircle(c, s * 0.6f, s * 0.07f, Paint::solid(hex("#7a5200")));
    p.fillRoundedRect(c - s * 0.03f, s * 0.6f, s * 0.06f, s * 0.16f, 1, Paint::solid(hex("#7a5200")));
    return p;
}

// Dark silhouette slot with a big question mark, for guns not yet known.
Picture unknownMark(int w, int h) {
    const float W = float(w), H = float(h);
    Picture p(w, h);
    p.fillOutlined(sh::roundedRect(2, 2, W - 4, H - 4, H * 0.2f), Paint::solid(hex("#26334f")), 3, hex("#141b2e"));
    const float cx = W / 2;
    // The question mark's hook starts as a full ring.
    p.stroke(sh::circle(cx, H * 0.38f, H * 0.16f), H * 0.09f, Paint::solid(hex("#6b7590")));
    // Painted in the plate's own colour, this cuts away the ring's lower left quarter and leaves
    // the hook. If the plate's colour changes, this one must follow.
    p.fill(sh::roundedRect(cx - W, H * 0.38f, W, H * 0.3f, 0), Paint::solid(hex("#26334f")));
    // The stem starts inside the ring's lower edge, so hook and stem join without a gap.
    p.fillRoundedRect(cx - H * 0.045f, H * 0.48f, H * 0.09f, H * 0.16f, 2, Paint::solid(hex("#6b7590")));
    p.fillCircle(cx, H * 0.78f, H * 0.06f, Paint::solid(hex("#6b7590")));
    return p;
}

// Soft rays behind a new gun.
Picture rays(int size) {
    const float s = float(size), c = s / 2;
    Picture p(size, size);
    constexpr float kPi = 3.14159265f;
    // Twelve wedges start 30 degrees apart and are about 12.9 degrees wide (pi / 14), leaving gaps
    // of about 17 degrees.
    for (int i = 0; i < 12; ++i) {
        const float a0 = float(i) * kPi / 6, a1 = a0 + kPi / 14;
        p.fillPolygon({{c, c}, {c + c * std::cos(a0), c + c * std::sin(a0)}, {c + c * std::cos(a1), c + c * std::sin(a1)}},
                      Paint::solid(Color{1.0f, 0.9f, 0.5f, 0.22f}));
    }
    // A translucent disc over the wedges' meeting point softens the centre.
    p.fill(sh::circle(c, c, s * 0.3f), Paint::solid(Color{1.0f, 0.95f, 0.7f, 0.25f}));
    return p;
}

// Its initialiser runs the registration; the value itself is not read.
[[maybe_unused]] const bool kRegistered = [] {
    StoreSprites::registerAll();
    return true;
}();

}  // namespace

void StoreSprites::registerAll() {
    using engine::SpritePainters;
    // The close button's path stands for the whole set and keeps a second call from adding it
    // again.
    if (SpritePainters::has("UI/store/close")) return;
    SpritePainters::add("UI/store/close", [] { return closeButton(64); });
    SpritePainters::add("UI/store/play", [] { return playMark(120); });
    SpritePainters::add("UI/store/video", [] { return videoIcon(48, 36); });
    SpritePainters::add("UI/store/lock", [] { return lockPlate(64); });
    SpritePainters::add("UI/store/unknown", [] { return unknownMark(200, 84); });
    SpritePainters::add("UI/store/rays", [] { return rays(256); });
}
