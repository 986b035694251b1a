#include "app/TestScreen.h"

#include <cmath>

#include "engine/render/Renderer.h"

void TestScreen::render(engine::Renderer& r) {
    using engine::Color;
    const float w = float(r.canvasWidth()), h = float(r.canvasHeight());
    // Background: two-tone vertical gradient in bands.
    const Color top = *Color::fromHex("#1b2338"), bottom = *Color::fromHex("#2c3a5c");
    const int bands = 32;
    for (int i = 0; i < bands; ++i) {
        float t = i / float(bands - 1);
        Color c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t};
        r.fillRect(0, h * i / bands, w, h / bands + 1, c);
    }
    // A panel that bobs slowly.
    float bob = std::sin(time_ * 2.0f) * 8.0f;
    r.fillRect(116, 480 + bob, 488, 220, *Color::fromHex("#141b2e"));
    r.fillRect(120, 484 + bob, 480, 212, *Color::fromHex("#33456e"));
    r.fillRect(120, 484 + bob, 480, 6, *Color::fromHex("#4a5f91"));
    r.fillRect(220, 600 + bob, 280, 72, *Color::fromHex("#45c45a"));
    r.drawText("GUN MERGE", 168, 500 + bob, 72, *Color::fromHex("#ffd23f"), "LeagueSpartan-Black.otf");
    r.drawText("engine test screen", 262, 620 + bob, 26, Color::white());
}
