/*
 * Arranges children in equal cells, row after row, and works out the space such a grid needs.
 * gridShape turns a child count into columns and rows, and both preferredSize and place build on
 * it, so the two agree while the rect stays the same. In flexible mode the shape follows the
 * current width, so that width must be set before either is called.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

ZORV_REGISTER_COMPONENT(engine::GridLayoutGroup)

namespace engine {

void GridLayoutGroup::readFields(const FieldReader& r) {
    readPadding(r);
    r.get("cellSize", cellSize);
    r.get("spacing", spacing);
    int n = 0;
    if (r.get("columns", n)) {
        constraint = Constraint::FixedColumnCount;
        constraintCount = n;
    }
    // Read after "columns", so rows win when both are given.
    if (r.get("rows", n)) {
        constraint = Constraint::FixedRowCount;
        constraintCount = n;
    }
}

glm::ivec2 GridLayoutGroup::gridShape(int n) const {
    if (n <= 0) return {0, 0};
    int cols = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cols = std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        int rows = std::max(1, constraintCount);
        // Rounds up: 7 children in 3 rows give (7 + 2) / 3 = 3 columns.
        cols = (n + rows - 1) / rows;
    } else if (const RectTransform* rt = rectTransform()) {
        float inner = rt->rect().width - padding.left - padding.right;
        // The last column has no gap after it, so one gap is added to the width: 320 inside, cells
        // of 100 and gaps of 10 give 330 / 110 = 3. The 0.001 keeps rounding error from losing a
        // column that just fits.
        cols = std::max(1, int(std::floor((inner + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    }
    cols = std::min(cols, n);
    return {cols, (n + cols - 1) / cols};
}

glm::vec2 GridLayoutGroup::preferredSize() const {
    glm::ivec2 shape = gridShape(int(layoutChildren().size()));
    auto span = [](int count, float cell, float gap) { return count > 0 ? count * cell + (count - 1) * gap : 0.0f; };
    return {padding.left + padding.right + span(shape.x, cellSize.x, spacing.x),
            padding.top + padding.bottom + span(shape.y, cellSize.y, spacing.y)};
}

void GridLayoutGroup::place() {
    const RectTransform* self = rectTransform();
    if (!self) return;
    auto kids = layoutChildren();
    glm::ivec2 shape = gridShape(int(kids.size()));
    // No children; going on would take a remainder by zero below.
    if (shape.x == 0) return;
    glm::vec2 area = self->rect().size();
    float blockW = shape.x * cellSize.x + (shape.x - 1) * spacing.x;
    float blockH = shape.y * cellSize.y + (shape.y - 1) * spacing.y;
    float x0 = padding.left + alignOffset(area.x - padding.left - padding.right - blockW, true);
    float y0 = padding.top + alignOffset(area.y - padding.top - padding.bottom - blockH, false);
    for (size_t i = 0; i < kids.size(); ++i) {
        int col = int(i) % shape.x, row = int(i) / shape.x;
        setChildRect(*kids[i], x0 + col * (cellSize.x + spacing.x), y0 + row * (cellSize.y + spacing.y), cellSize.x,
                     cellSize.y);
    }
}

}  // namespace engine
