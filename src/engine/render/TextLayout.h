#pragma once
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/math/Color.h"
#include "engine/render/Picture.h"

namespace engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    std::string font = "ui";  // "display", "ui" or a file under assets/Fonts
    int size = 28;
    Color color = Color::white();
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    bool wrap = false;
    bool rich = true;  // read <color=#rrggbb>...</color>
    float lineSpacing = 1.0f;
    int outline = 0;  // pixels of dark edge round the glyphs
    Color outlineColor = Color::rgb8(20, 27, 46);
    glm::vec2 shadow{0, 0};  // drop shadow offset in pixels (y down)
    Color shadowColor = Color{0, 0, 0, 0.6f};

    bool operator==(const TextStyle&) const = default;
};

// Text broken into lines of coloured runs and measured with the real font.
struct TextLayout {
    struct Run {
        std::string text;
        std::optional<Color> color;  // from a <color> tag; otherwise the style colour
        float x = 0;
        float width = 0;
    };
    struct Line {
        std::vector<Run> runs;
        float width = 0;
    };
    std::vector<Line> lines;
    float width = 0;   // widest line, plus outline and shadow
    float height = 0;  // all lines, plus outline and shadow
    float lineHeight = 0;
    float padLeft = 0, padTop = 0;  // where the glyph origin sits inside the block
    bool hasColorRuns = false;

    // wrapWidth <= 0 (or style.wrap false) breaks only at newlines.
    static TextLayout build(const std::string& text, const TextStyle& style, float wrapWidth = 0);
    // Paints the block (width x height) with transparent background.
    Picture rasterise(const TextStyle& style, Color base) const;

    // The text without tags (what the player reads).
    static std::string plain(const std::string& text, bool rich = true);
};

}  // namespace engine
