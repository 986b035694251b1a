#pragma once
#include <functional>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/RectF.h"

namespace engine {

class Renderer;
class Canvas;

// What a graphic needs while it draws: the renderer, the alpha of the canvas
// groups above it, and the mapping from UI space (screen pixels, y up) to the
// renderer's canvas (y down).
struct UIDrawContext {
    Renderer* renderer = nullptr;
    float alpha = 1.0f;
    float screenHeight = 1280;
    float canvasScale = 1.0f;  // reference units to screen pixels of the root canvas
    glm::vec2 toCanvas(glm::vec2 p) const { return {p.x, screenHeight - p.y}; }
};

// Something drawn on a canvas that touches can hit.
class Graphic : public Component {
public:
    // Extra hit test in screen points (y up): false lets the touch pass through.
    using HitFilter = std::function<bool(glm::vec2 screenPoint)>;

    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    float alpha() const { return color_.a; }
    void setAlpha(float a) { color_.a = a; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }
    void setHitFilter(HitFilter f) { hitFilter_ = std::move(f); }

    // Inside the rect (rotation and mirroring respected) and accepted by the filter.
    virtual bool hitTest(glm::vec2 screenPoint) const;
    virtual void draw(UIDrawContext& ctx) = 0;

    // The rect's corners on the renderer canvas: bottom-left, top-left, top-right, bottom-right.
    void canvasCorners(const UIDrawContext& ctx, glm::vec2 out[4]) const;
    // The rect on the canvas when it is not rotated; false when it is.
    bool canvasRect(const UIDrawContext& ctx, RectF& out, bool& mirrorX, bool& mirrorY) const;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
    // "color", "alpha", "raycastTarget".
    void readGraphicFields(const FieldReader& r);

    Color color_ = Color::white();
    bool raycastTarget_ = true;
    HitFilter hitFilter_;
};

}  // namespace engine
