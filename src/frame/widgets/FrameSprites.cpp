#include "frame/widgets/FrameSprites.h"

#include "engine/math/Color.h"
#include "engine/render/Picture.h"
#include "engine/render/SpritePainters.h"

void FrameSprites::registerAll() {
    if (engine::SpritePainters::has("UI/frame/background")) return;
    // Deep blue, lighter towards the bottom; drawn stretched over the whole screen.
    engine::SpritePainters::add("UI/frame/background", [] {
        engine::Picture p(36, 64);
        p.fillRoundedRect(0, 0, 36, 64, 0,
                          engine::Paint::vertical(*engine::Color::fromHex("#1b2338"), *engine::Color::fromHex("#2c3a5c"), 0, 64));
        return p;
    });
}
