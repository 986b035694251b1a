#pragma once
#include <array>

#include <glm/vec2.hpp>

namespace engine {

// A rectangle with a rectangular hole, as eight corners and the eight triangles
// of the four bands round the hole. Corners 0-3 are the outer rectangle and 4-7
// the hole, each in the order left-top, right-top, right-bottom, left-bottom.
// Coordinates are y up; the hole is kept inside the outer rectangle, so a hole
// that reaches past an edge (while it grows or shrinks) leaves that band empty
// instead of folding it over.
struct HollowRectMesh {
    std::array<glm::vec2, 8> vertices{};
    static constexpr std::array<int, 24> kTriangles = {4, 0, 1, 4, 1, 5, 5, 1, 2, 5, 2, 6,
                                                       6, 2, 3, 6, 3, 7, 7, 3, 0, 7, 0, 4};

    static HollowRectMesh build(glm::vec2 outerMin, glm::vec2 outerMax, glm::vec2 holeMin, glm::vec2 holeMax);
};

}  // namespace engine
