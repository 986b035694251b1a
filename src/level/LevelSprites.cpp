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
}
