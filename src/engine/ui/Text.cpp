/*
 * Holds a label's string and style, measures them on demand and passes them to the renderer scaled
 * for the canvas. Text arrives either literally through setText or as a key that setKey runs
 * through the shared localiser; a key read from fields waits in key_ until Awake. Changes that can
 * affect the size clear measured_, and the next preferred size query rebuilds the layout.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Renderer.h"

ZORV_REGISTER_COMPONENT(engine::Text)

namespace engine {

namespace {
// A single word sets one axis and leaves the other centred: "left" is middle-left, "top" is
// top-center. With a dash the vertical word comes first, so "bottom-right" splits into "bottom"
// and "right". On false, h may already be changed, since it is written before the vertical word is
// checked.
bool parseAlign(const std::string& a, HAlign& h, VAlign& v) {
    // "center", "left", "right", "top", "bottom", "top-left", ... "bottom-right".
    std::string vert = "middle", hor = "center";
    auto dash = a.find('-');
    if (dash != std::string::npos) {
        vert = a.substr(0, dash);
        hor = a.substr(dash + 1);
    } else if (a == "top" || a == "bottom" || a == "middle") {
        vert = a;
    } else {
        hor = a;
    }
    if (hor == "left") h = HAlign::Left;
    else if (hor == "right") h = HAlign::Right;
    else if (hor == "center") h = HAlign::Center;
    else return false;
    if (vert == "top") v = VAlign::Top;
    else if (vert == "bottom") v = VAlign::Bottom;
    else if (vert == "middle" || vert == "center") v = VAlign::Middle;
    else return false;
    return true;
}
}  // namespace

void Text::readFields(const FieldReader& r) {
    readGraphicFields(r);
    std::string text;
    bool localised = false;
    // Must be read before "text", as it decides whether that string is a key or the text itself.
    r.get("localise", localised);
    if (r.get("text", text)) {
        if (localised) key_ = text;
        else setText(text);
    }
    int size = style_.size;
    if (r.get("size", size)) setFontSize(size);
    r.get("font", style_.font);
    std::string align;
    if (r.get("align", align) && !parseAlign(align, style_.hAlign, style_.vAlign))
        r.fail("align", "unknown alignment '" + align + "'");
    r.get("wrap", style_.wrap);
    r.get("rich", style_.rich);
    r.get("lineSpacing", style_.lineSpacing);
    r.get("outline", style_.outline);
    r.get("outlineColor", style_.outlineColor);
    r.get("shadow", style_.shadow);
    r.get("shadowColor", style_.shadowColor);
    // Several style fields above are written directly, past the setters that would clear this.
    measured_ = false;
}

void Text::Awake() {
    // A setText call before waking clears key_, so the literal text then stays.
    if (!key_.empty()) setKey(key_);
}

namespace {
Text::Localiser& localiser() {
    static Text::Localiser fn;
    return fn;
}
}  // namespace

void Text::setLocaliser(Localiser fn) { localiser() = std::move(fn); }

// Without a localiser the key itself is shown.
std::string Text::localise(const std::string& key) { return localiser() ? localiser()(key) : key; }

void Text::setText(std::string t) {
    // Cleared even when the text is unchanged, so that a pending key cannot replace it in Awake.
    key_.clear();
    if (t == text_) return;
    text_ = std::move(t);
    measured_ = false;
}

void Text::setKey(const std::string& key) {
    std::string k = key;  // key may be key_ itself, which setText clears
    setText(localise(k));
    key_ = std::move(k);
}

void Text::setFontSize(int size) {
    if (size == style_.size) return;
    style_.size = size;
    measured_ = false;
}

void Text::setFont(std::string face) {
    style_.font = std::move(face);
    measured_ = false;
}

// Leaves measured_ alone, unlike the other style setters: alignment places the text but is not
// treated as changing its size.
void Text::setAlignment(HAlign h, VAlign v) {
    style_.hAlign = h;
    style_.vAlign = v;
}

void Text::setWrap(bool on) {
    style_.wrap = on;
    measured_ = false;
}

void Text::setOutline(int px, Color c) {
    style_.outline = px;
    style_.outlineColor = c;
    measured_ = false;
}

void Text::setShadow(glm::vec2 offset, Color c) {
    style_.shadow = offset;
    style_.shadowColor = c;
    measured_ = false;
}

void Text::setRichText(bool on) {
    style_.rich = on;
    measured_ = false;
}

void Text::measure() const {
    float wrapWidth = 0;
    if (style_.wrap)
        if (const RectTransform* rt = rectTransform()) wrapWidth = rt->rect().width;
    // The rect can be resized without this component being told, so the wrap width is compared as
    // well as the flag.
    if (measured_ && wrapWidth == measuredWrap_) return;
    TextLayout unwrapped = TextLayout::build(text_, style_, 0);
    prefW_ = unwrapped.width;
    // The width above is always the unwrapped one; only the height follows wrapping. A rect with
    // no width yet falls back to the unwrapped height.
    prefH_ = style_.wrap && wrapWidth > 0 ? TextLayout::build(text_, style_, wrapWidth).height : unwrapped.height;
    measuredWrap_ = wrapWidth;
    measured_ = true;
}

float Text::preferredWidth() const {
    measure();
    return prefW_;
}

float Text::preferredHeight() const {
    measure();
    return prefH_;
}

void Text::draw(UIDrawContext& ctx) {
    if (text_.empty() || !ctx.renderer) return;
    float a = ctx.alpha * color_.a;
    if (a <= 0) return;
    RectF r;
    bool mx = false, my = false;
    if (!canvasRect(ctx, r, mx, my)) {
        // Rotated text is drawn upright in the rect's bounds.
        glm::vec2 k[4];
        canvasCorners(ctx, k);
        float x0 = std::min({k[0].x, k[1].x, k[2].x, k[3].x}), x1 = std::max({k[0].x, k[1].x, k[2].x, k[3].x});
        float y0 = std::min({k[0].y, k[1].y, k[2].y, k[3].y}), y1 = std::max({k[0].y, k[1].y, k[2].y, k[3].y});
        r = {x0, y0, x1 - x0, y1 - y0};
    }
    // Rasterise at the canvas scale; other scaling (tweens) would re-render every frame.
    TextStyle st = style_;
    st.color = color_;
    // Opacity travels separately in a, so a fade leaves the style, and with it the rasterised
    // block, unchanged.
    st.color.a = 1;
    float px = float(style_.size) * ctx.canvasScale;
    // Size 24 at canvas scale 1.5 rasterises at 36; the floor of 1 keeps tiny scales from asking
    // for size 0.
    st.size = std::max(1, int(std::lround(px)));
    st.outline = int(std::lround(float(style_.outline) * ctx.canvasScale));
    st.shadow = style_.shadow * ctx.canvasScale;
    // Any further scale (a pop-in, a punch) stretches the cached block instead.
    float extra = 1.0f;
    // Compares the drawn height with the one the canvas scale alone would give: a rect 40 high at
    // scale 1.5 should be 60, so 72 on the canvas makes extra 1.2.
    if (const RectTransform* rt = rectTransform(); rt && rt->rect().height > 0)
        extra = r.h / (rt->rect().height * ctx.canvasScale);
    ctx.renderer->drawText(text_, st, r, a, extra);
}

}  // namespace engine
