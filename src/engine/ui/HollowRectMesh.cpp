/*
 * Turns two pairs of opposite corners, each pair in either order, into the eight points of the
 * mesh.
 */
#include "engine/ui/HollowRectMesh.h"

#include <glm/common.hpp>

namespace engine {

HollowRectMesh HollowRectMesh::build(glm::vec2 outerMin, glm::vec2 outerMax, glm::vec2 holeMin, glm::vec2 holeMax) {
    const glm::vec2 lo = glm::min(outerMin, outerMax), hi = glm::max(outerMin, outerMax);
    const glm::vec2 hlo = glm::clamp(glm::min(holeMin, holeMax), lo, hi);
    const glm::vec2 hhi = glm::clamp(glm::max(holeMin, holeMax), lo, hi);
    HollowRectMesh m;
    // kTriangles indexes these by position, so the order is fixed: its first triangle, 4-0-1,
    // joins the hole's left-top to the outer top edge.
    m.vertices = {glm::vec2{lo.x, hi.y},   glm::vec2{hi.x, hi.y},   glm::vec2{hi.x, lo.y},   glm::vec2{lo.x, lo.y},
                  glm::vec2{hlo.x, hhi.y}, glm::vec2{hhi.x, hhi.y}, glm::vec2{hhi.x, hlo.y}, glm::vec2{hlo.x, hlo.y}};
    return m;
}

}  // namespace engine
