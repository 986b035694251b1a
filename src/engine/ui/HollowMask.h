#pragma once
#include "engine/core/RectTransform.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A dimming layer over its whole rect with a rectangular hole in it, built as
// a custom mesh of eight corners. Touches inside the hole pass through to what
// lies under it; everywhere else the layer blocks them.
class HollowMask : public Graphic {
    ZORV_COMPONENT(HollowMask)
public:
    HollowMask() { color_ = Color{0, 0, 0, 0.9f}; }
    HollowMask(const HollowMask& o) : Graphic(o), target_(o.target_), hole_(o.hole_), hasHole_(o.hasHole_) {
        installFilter();
    }

    // The hole follows another object's rect, refreshed every frame.
    void setTarget(RectTransform* t) { target_ = t; }
    RectTransform* target() const { return target_; }
    // A fixed hole in screen pixels (y up), used when there is no target.
    void setHole(RectTransform::Rect screenRect) {
        hole_ = screenRect;
        hasHole_ = true;
    }
    void clearHole() {
        hasHole_ = false;
        target_ = nullptr;
    }
    // The hole on the screen now (y up); width 0 when there is none.
    RectTransform::Rect holeOnScreen() const;

    void Awake() override { installFilter(); }
    void draw(UIDrawContext& ctx) override;
    void visitRefs(RefVisitor& v) override;
    void readFields(const FieldReader& r) override { readGraphicFields(r); }

private:
    void installFilter();
    RectTransform* target_ = nullptr;
    RectTransform::Rect hole_{};
    bool hasHole_ = false;
};

}  // namespace engine
