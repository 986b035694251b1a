#include "level/LevelSprites.h"

#include "engine/math/Color.h"
#include "engine/render/Picture.h"
#include "engine/render/SpritePainters.h"

namespace {

using engine::Color;
using engine::Paint;
using engine::Picture;
namespace sh = engine::shapes;

Color hex(const char* h) { return engine::Color::fromHex(h).value_or(Color::white()); }

// A white sight ring with a dark edge on both sides, readable over any target.
Picture sightRing(int size, float width) {
    const float s = float(size), c = s / 2;
    Picture p(size, size);
    const float r = c - width;
    p.stroke(sh::circle(c, c, r), width * 2.0f, Paint::solid(hex("#141b2e")));
    p.stroke(sh::circle(c, c, r), width, Paint::solid(hex("#ffffff")));
    return p;
}

// A thick white ring with dark edges for countdown dials: tinted by the image, and
// round, so a radial fill of it shows as a shrinking arc round the number, not a square.
Picture dialRing(int size, float width) {
    const float s = float(size), c = s / 2;
    Picture p(size, size);
    const float r = c - width / 2 - 3;
    p.stroke(sh::circle(c, c, r), width + 6, Paint::solid(hex("#141b2e")));
    p.stroke(sh::circle(c, c, r), width, Paint::solid(hex("#ffffff")));
    return p;
}

[[maybe_unused]] const bool kRegistered = [] {
    LevelSprites::registerAll();
    return true;
}();

}  // namespace

void LevelSprites::registerAll() {
    using engine::SpritePainters;
    if (SpritePainters::has("UI/level/ring")) return;
    SpritePainters::add("UI/level/ring", [] { return sightRing(128, 7); });
    SpritePainters::add("UI/level/ring_thin", [] { return sightRing(192, 6); });
    SpritePainters::add("UI/level/dial", [] { return dialRing(128, 16); });
}
