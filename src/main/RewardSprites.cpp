/*
 * Paints the energy cell picture in code and registers its painter under a sprite name, which
 * happens by itself while static objects are initialised. Coordinates are fractions of the picture
 * size, so the drawing scales with it.
 */
#include "main/RewardSprites.h"

#include "engine/math/Color.h"
#include "engine/render/Picture.h"
#include "engine/render/SpritePainters.h"

namespace {

using engine::Color;
using engine::Paint;
using engine::Picture;
namespace sh = engine::shapes;

// A string that fromHex cannot parse gives white instead of an error.
Color hex(const char* h) { return engine::Color::fromHex(h).value_or(Color::white()); }

// A chunky green energy cell with a white bolt, upright.
Picture energyCell(int size) {
    const float s = float(size);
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

// Initialising this constant is what registers the painter; the attribute silences the
// unused-variable warning.
[[maybe_unused]] const bool kRegistered = [] {
    RewardSprites::registerAll();
    return true;
}();

}  // namespace

void RewardSprites::registerAll() {
    using engine::SpritePainters;
    // A second call, or a painter added earlier under this name, leaves the existing one in place.
    if (SpritePainters::has("UI/reward/energy")) return;
    SpritePainters::add("UI/reward/energy", [] { return energyCell(160); });
}
