#pragma once
#include <functional>
#include <string>

#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A label: SDL_ttf text with size, colour, alignment, wrapping, <color=#rrggbb>
// runs and an outline or shadow. Its preferred size is known as soon as the
// text changes; the renderer keeps the rasterised block until the text, size or
// style change.
class Text : public Graphic {
    ZORV_COMPONENT(Text)
public:
    // Turns a text key into the player's language; set once by the game.
    using Localiser = std::function<std::string(const std::string& key)>;
    static void setLocaliser(Localiser fn);
    static std::string localise(const std::string& key);

    Text() { raycastTarget_ = false; }

    const std::string& text() const { return text_; }
    void setText(std::string t);
    // Reads the text through the localiser.
    void setKey(const std::string& key);
    int fontSize() const { return style_.size; }
    void setFontSize(int size);
    const std::string& font() const { return style_.font; }
    void setFont(std::string face);
    HAlign hAlign() const { return style_.hAlign; }
    VAlign vAlign() const { return style_.vAlign; }
    void setAlignment(HAlign h, VAlign v);
    bool wrap() const { return style_.wrap; }
    void setWrap(bool on);
    void setOutline(int px, Color c);
    void setShadow(glm::vec2 offset, Color c);
    void setRichText(bool on);
    const TextStyle& style() const { return style_; }

    // The unwrapped size of the text, in UI units.
    float preferredWidth() const;
    // The height when wrapped at the rect's width (or unwrapped when not wrapping).
    float preferredHeight() const;

    void draw(UIDrawContext& ctx) override;
    void readFields(const FieldReader& r) override;

private:
    void measure() const;
    void Awake() override;
    std::string key_;  // text key read through the localiser when the object wakes

    std::string text_;
    TextStyle style_;
    mutable bool measured_ = false;
    mutable float prefW_ = 0, prefH_ = 0, measuredWrap_ = -1;
};

}  // namespace engine
