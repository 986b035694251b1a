#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};  // 0,0 is the texture's top-left
};

// Triangles wound so that the formula cross(b - a, c - a) points out of the shape.
struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
    bool doubleSided = false;  // flat pieces are seen from both sides

    size_t triangleCount() const { return indices.size() / 3; }
};

enum class PrimitiveType { Box, Cylinder, Sphere, Plane, Quad, Billboard };

// Shapes fit the unit cube centred on the origin: box 1x1x1, cylinder and sphere of
// diameter 1 (cylinder axis y), plane 1x1 on xz facing +y, quad 1x1 on xy facing -z
// (towards a camera at rest). A billboard is a quad turned to face the camera when drawn.
const Mesh& primitiveMesh(PrimitiveType type);
bool parsePrimitiveType(std::string_view name, PrimitiveType& out);
const char* primitiveTypeName(PrimitiveType type);

}  // namespace engine
