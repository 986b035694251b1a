#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Fixed-size cells filled row by row from the upper left; the number of
// columns and the spacing can change at run time.
class GridLayoutGroup : public LayoutGroup {
    ZORV_COMPONENT(GridLayoutGroup)
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    GridLayoutGroup() = default;

    glm::vec2 cellSize{100, 100};
    glm::vec2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    // Columns and rows for n children in the current rect.
    glm::ivec2 gridShape(int n) const;
    glm::vec2 preferredSize() const override;
    void place() override;
    void readFields(const FieldReader& r) override;
};

}  // namespace engine
