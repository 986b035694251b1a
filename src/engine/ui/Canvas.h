#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// A drawing layer: its object's subtree is drawn in child order (parents under
// children, later siblings on top). Canvases draw in ascending sort order; a
// canvas whose object has no canvas above it is a root canvas and covers the
// screen, sized by its CanvasScaler.
class Canvas : public Component {
    ZORV_COMPONENT(Canvas)
public:
    Canvas() = default;
    Canvas(const Canvas& o) : Component(o), sortOrder_(o.sortOrder_) {}

    int sortOrder() const { return sortOrder_; }
    void setSortOrder(int order) { sortOrder_ = order; }
    bool isRootCanvas() const;
    // Reference units to screen pixels (the scaler's factor for a root canvas).
    float scaleFactor() const { return scaleFactor_; }

    // Enabled canvases in drawing order (ascending sort order, then first enabled first).
    static std::vector<Canvas*> ordered();

    void OnEnable() override;
    void OnDisable() override;
    void readFields(const FieldReader& r) override;

private:
    friend class UI;
    int sortOrder_ = 0;
    long enableSerial_ = 0;
    float scaleFactor_ = 1.0f;
};

}  // namespace engine
