/*
 * Turns marked-up text into measured lines and then into pixels. build() cuts the text into
 * coloured pieces, wraps them word by word and gives each run its x and width; rasterise() paints
 * those runs as shadow, outline and face. Both look the font up from the style, so rasterise()
 * needs the same font, size, outline and shadow that build() measured with.
 */
#include "engine/render/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Fonts.h"

namespace engine {

namespace {
// Either a stretch of text in one colour or a line break; a break carries no text.
struct Piece {
    std::string text;
    std::optional<Color> color;
    bool newline = false;
};

// Open colour tags form a stack, so closing an inner one returns to the colour around it. Tags
// that are not recognised stay in the text as typed.
std::vector<Piece> parse(const std::string& text, bool rich) {
    std::vector<Piece> out;
    std::vector<Color> stack;
    std::string cur;
    auto flush = [&] {
        if (!cur.empty()) out.push_back({cur, stack.empty() ? std::nullopt : std::optional<Color>(stack.back())});
        cur.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') {
            flush();
            out.push_back({"", std::nullopt, true});
            continue;
        }
        if (rich && c == '<') {
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                if (tag.rfind("color=", 0) == 0) {
                    std::string value = tag.substr(6);
                    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
                        value = value.substr(1, value.size() - 2);
                    // When the value is no colour, nothing is skipped: the '<' and the rest of the
                    // tag are added as ordinary characters.
                    if (auto col = Color::fromHex(value)) {
                        flush();
                        stack.push_back(*col);
                        i = close;
                        continue;
                    }
                } else if (tag == "/color") {
                    // Flushed before the pop, so the text inside the tag still gets its colour. A
                    // stray closing tag is dropped without effect.
                    flush();
                    if (!stack.empty()) stack.pop_back();
                    i = close;
                    continue;
                }
            }
        }
        cur += c;
    }
    flush();
    return out;
}

float measure(TTF_Font* font, const std::string& s) {
    if (!font || s.empty()) return 0;
    int w = 0, h = 0;
    TTF_SizeUTF8(font, s.c_str(), &w, &h);
    return float(w);
}

// Splits into alternating words and runs of spaces.
std::vector<std::string> tokens(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    bool space = false;
    for (char c : s) {
        bool isSpace = c == ' ' || c == '\t';
        // "ab  cd" becomes "ab", "  ", "cd"; joined again, the tokens give back the input.
        if (!cur.empty() && isSpace != space) {
            out.push_back(cur);
            cur.clear();
        }
        space = isSpace;
        cur += c;
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// Two missing colours count as equal, since both mean the style colour.
bool sameColor(const std::optional<Color>& a, const std::optional<Color>& b) {
    return a.has_value() == b.has_value() && (!a || *a == *b);
}
}  // namespace

std::string TextLayout::plain(const std::string& text, bool rich) {
    std::string out;
    for (const Piece& p : parse(text, rich)) out += p.newline ? "\n" : p.text;
    return out;
}

TextLayout TextLayout::build(const std::string& text, const TextStyle& style, float wrapWidth) {
    TextLayout layout;
    TTF_Font* font = Fonts::get(style.font, style.size);
    if (!font) return layout;
    const bool wrap = style.wrap && wrapWidth > 0;
    const float pad = float(std::max(style.outline, 0));
    // Outline and shadow take their room out of the wrap width: 200 with outline 2 and shadow x 3
    // leaves 193 for glyphs.
    const float innerWrap = wrapWidth - 2 * pad - std::abs(style.shadow.x);

    std::vector<Line> lines(1);
    float x = 0;
    auto append = [&](const std::string& s, const std::optional<Color>& color) {
        Line& line = lines.back();
        // Neighbouring tokens of one colour grow a single run, so they are later measured and
        // drawn as one string.
        if (!line.runs.empty() && sameColor(line.runs.back().color, color)) line.runs.back().text += s;
        else line.runs.push_back({s, color, 0, 0});
    };
    for (const Piece& p : parse(text, style.rich)) {
        if (p.color) layout.hasColorRuns = true;
        if (p.newline) {
            lines.emplace_back();
            x = 0;
            continue;
        }
        if (!wrap) {
            append(p.text, p.color);
            continue;
        }
        for (const std::string& tok : tokens(p.text)) {
            bool isSpace = tok[0] == ' ' || tok[0] == '\t';
            float w = measure(font, tok);
            if (isSpace) {
                if (x == 0 && !lines.back().runs.empty()) continue;  // no leading spaces after a break
                append(tok, p.color);
                x += w;
                continue;
            }
            // With 100 available, a word of 40 at x = 70 would end at 110 and moves down. The x >
            // 0 test lets a word wider than the whole line stand on a line of its own instead of
            // breaking forever before it.
            if (x > 0 && x + w > innerWrap) {
                // Break: trailing spaces of the finished line do not count.
                Line& done = lines.back();
                // The spaces may lie in several runs of different colours, so emptied runs are
                // removed until one ends in a visible character.
                while (!done.runs.empty()) {
                    std::string& t = done.runs.back().text;
                    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
                    if (!t.empty()) break;
                    done.runs.pop_back();
                }
                lines.emplace_back();
                x = 0;
            }
            append(tok, p.color);
            x += w;
        }
    }

    float widest = 0;
    for (Line& line : lines) {
        float lx = 0;
        for (Run& run : line.runs) {
            run.x = lx;
            // Whole runs are measured afresh, because kerning can make a joined string differ from
            // the sum of its tokens.
            run.width = measure(font, run.text);
            lx += run.width;
        }
        line.width = lx;
        widest = std::max(widest, lx);
    }
    // Empty text leaves one line without runs and yields a layout of size zero. A lone newline
    // makes two lines and so does get a height.
    bool anything = !(lines.size() == 1 && lines[0].runs.empty());
    layout.lineHeight = float(TTF_FontLineSkip(font)) * style.lineSpacing;
    float fontHeight = float(TTF_FontHeight(font));
    // Only a shadow to the left or upwards pushes the glyphs inwards: outline 2 with shadow x -3
    // gives 5, with +3 it gives 2 and the spare room lies on the right.
    layout.padLeft = pad + std::max(0.0f, -style.shadow.x);
    layout.padTop = pad + std::max(0.0f, -style.shadow.y);
    if (anything) {
        layout.width = std::ceil(widest + 2 * pad + std::abs(style.shadow.x));
        // The last line counts with the font's height, not the line step: three lines at step 30,
        // font height 28, outline 2 and shadow y 3 make 60 + 28 + 4 + 3 = 95.
        layout.height =
            std::ceil(layout.lineHeight * float(lines.size() - 1) + fontHeight + 2 * pad + std::abs(style.shadow.y));
        layout.lines = std::move(lines);
    }
    return layout;
}

Picture TextLayout::rasterise(const TextStyle& style, Color base) const {
    Picture pic{int(width), int(height)};
    if (lines.empty()) return pic;
    TTF_Font* font = Fonts::get(style.font, style.size);
    TTF_Font* outlineFont = style.outline > 0 ? Fonts::get(style.font, style.size, style.outline) : nullptr;
    if (!font) return pic;
    const float pad = float(std::max(style.outline, 0));
    const float inner = width - 2 * pad - std::abs(style.shadow.x);

    auto paint = [&](TTF_Font* f, const std::string& s, Color c, float x, float y) {
        SDL_Color sc{255, 255, 255, 255};
        SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), sc);
        if (!surf) return;
        Picture glyphs = Picture::fromSurface(surf);
        SDL_FreeSurface(surf);
        // Tint the white glyphs to the run colour as they are composited.
        for (auto& p : glyphs.pixels()) {
            // Glyphs are rendered white, so only their alpha carries shape. It is scaled by the
            // colour's alpha and rounded: 200 at 0.5 gives 100.
            uint32_t a = uint32_t(float(p >> 24) * std::clamp(c.a, 0.0f, 1.0f) + 0.5f);
            p = (a << 24) | (uint32_t(c.r8()) << 16) | (uint32_t(c.g8()) << 8) | c.b8();
        }
        pic.draw(glyphs, int(std::lround(x)), int(std::lround(y)));
    };
    auto forEachRun = [&](auto&& fn) {
        for (size_t i = 0; i < lines.size(); ++i) {
            const Line& line = lines[i];
            // Lines align within the widest one: a line of 60 in an inner width of 100 starts at
            // 40 when right-aligned and at 20 when centred.
            float offset = style.hAlign == HAlign::Left     ? 0
                           : style.hAlign == HAlign::Right  ? inner - line.width
                                                            : (inner - line.width) * 0.5f;
            float y = padTop + lineHeight * float(i);
            for (const Run& run : line.runs)
                if (!run.text.empty()) fn(run, padLeft + offset + run.x, y);
        }
    };
    // Each pass covers all runs before the next begins, so no shadow or outline lands on a
    // neighbouring run's face.
    if (style.shadow.x != 0 || style.shadow.y != 0)
        forEachRun([&](const Run& r, float x, float y) {
            paint(font, r.text, style.shadowColor, x + style.shadow.x, y + style.shadow.y);
        });
    if (outlineFont)
        forEachRun([&](const Run& r, float x, float y) {
            // The outlined glyphs are larger by the outline on every side, so they start that much
            // further up and left to stay centred behind the face.
            paint(outlineFont, r.text, style.outlineColor, x - pad, y - pad);
        });
    forEachRun([&](const Run& r, float x, float y) { paint(font, r.text, r.color.value_or(base), x, y); });
    return pic;
}

}  // namespace engine
