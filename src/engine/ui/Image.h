#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

struct Sprite;

// A solid colour or a sprite, optionally with rounded corners and an outline,
// optionally only partly filled (a bar, a pie).
class Image : public Graphic {
    ZORV_COMPONENT(Image)
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };
    // Horizontal: 0 from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
    // Radial: 0 from the top, 1 right, 2 bottom, 3 left.
    Image() = default;

    const std::string& sprite() const { return sprite_; }
    void setSprite(std::string path);
    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = r; }
    float outline() const { return outline_; }
    Color outlineColor() const { return outlineColor_; }
    void setOutline(float width, Color c) {
        outline_ = width;
        outlineColor_ = c;
    }

    // A top-to-bottom gradient instead of the flat colour (solid images without a sprite).
    void setGradient(Color top, Color bottom) {
        gradient_ = true;
        gradientTop_ = top;
        gradientBottom_ = bottom;
    }
    void clearGradient() { gradient_ = false; }

    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod m) { fillMethod_ = m; }
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int o) { fillOrigin_ = o; }
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool cw) { fillClockwise_ = cw; }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float f);

    // The sprite's pixel size (0, 0 without a sprite).
    glm::vec2 nativeSize() const;
    // Sizes the rect to the sprite.
    void SetNativeSize();

    void draw(UIDrawContext& ctx) override;
    void readFields(const FieldReader& r) override;

private:
    const Sprite* resolve(Renderer* r);
    void Awake() override;
    void drawRadial(UIDrawContext& ctx, Color c, const Sprite* s);

    std::string sprite_;
    float radius_ = 0;
    float outline_ = 0;
    Color outlineColor_ = Color::rgb8(20, 27, 46);
    FillMethod fillMethod_ = FillMethod::None;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1;
    bool gradient_ = false;
    Color gradientTop_, gradientBottom_;
    bool nativeSizeOnAwake_ = false;
    const Sprite* cached_ = nullptr;
    const Renderer* cachedFor_ = nullptr;
};

}  // namespace engine
