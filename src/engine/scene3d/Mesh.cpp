/*
 * Builds the primitive shapes in code and hands out shared constant meshes. The make functions
 * pass corner points and an outward direction to MeshBuilder, which appends vertices and settles
 * the winding, so the shapes need not care about triangle order. primitiveMesh keeps the results
 * for the rest of the program, and callers may hold on to their addresses. A name table translates
 * between primitive types and text.
 */
#include "engine/scene3d/Mesh.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Holds a reference to the mesh it fills, so it must not outlive that mesh.
class MeshBuilder {
public:
    explicit MeshBuilder(Mesh& m) : mesh_(m) {}

    uint16_t vertex(const glm::vec3& p, const glm::vec2& uv) {
        mesh_.vertices.push_back({p, uv});
        // Indices are 16 bits wide, which limits a mesh to 65536 vertices. The default sphere uses
        // 14 * 8 * 4 = 448.
        return static_cast<uint16_t>(mesh_.vertices.size() - 1);
    }

    // Adds a triangle, flipping it if needed so its normal points along `outward`.
    void triangle(uint16_t a, uint16_t b, uint16_t c, const glm::vec3& outward) {
        const auto& va = mesh_.vertices[a].position;
        const auto& vb = mesh_.vertices[b].position;
        const auto& vc = mesh_.vertices[c].position;
        // The cross product's length is twice the area, so its square near zero marks a triangle
        // with no usable normal.
        glm::vec3 n = glm::cross(vb - va, vc - va);
        if (glm::dot(n, n) < 1e-14f) return;  // degenerate (sphere poles)
        // Exchanging two corners reverses the normal without moving the triangle. The hint needs
        // only the right side, not unit length.
        if (glm::dot(n, outward) < 0) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }

    // Quad corners in order around the face: top-left, top-right, bottom-right, bottom-left.
    void quad(const std::array<glm::vec3, 4>& p, const glm::vec3& outward) {
        // Each quad gets four vertices of its own, so faces that meet at a corner can still have
        // different texture coordinates there.
        uint16_t a = vertex(p[0], {0, 0}), b = vertex(p[1], {1, 0});
        uint16_t c = vertex(p[2], {1, 1}), d = vertex(p[3], {0, 1});
        triangle(a, b, c, outward);
        triangle(a, c, d, outward);
    }

private:
    Mesh& mesh_;
};

Mesh makeBox() {
    Mesh m;
    MeshBuilder b(m);
    const float h = 0.5f;
    // Each face seen from outside with its "up" edge first.
    b.quad({{{-h, h, -h}, {h, h, -h}, {h, -h, -h}, {-h, -h, -h}}}, {0, 0, -1});  // front (towards camera)
    b.quad({{{h, h, h}, {-h, h, h}, {-h, -h, h}, {h, -h, h}}}, {0, 0, 1});      // back
    b.quad({{{-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-h, -h, h}}}, {-1, 0, 0});  // left
    b.quad({{{h, h, -h}, {h, h, h}, {h, -h, h}, {h, -h, -h}}}, {1, 0, 0});      // right
    b.quad({{{-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}}}, {0, 1, 0});      // top
    b.quad({{{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}}, {0, -1, 0});  // bottom
    return m;
}

// Every side adds its own four rim vertices, so the last one can end at u = 1 where the first
// starts at u = 0. With 16 sides that makes 2 + 64 = 66 vertices and 64 triangles.
Mesh makeCylinder(int sides = 16) {
    Mesh m;
    MeshBuilder b(m);
    const float r = 0.5f, h = 0.5f;
    uint16_t topCentre = b.vertex({0, h, 0}, {0.5f, 0.5f});
    uint16_t bottomCentre = b.vertex({0, -h, 0}, {0.5f, 0.5f});
    for (int i = 0; i < sides; ++i) {
        float a0 = 2.0f * std::numbers::pi_v<float> * i / sides;
        float a1 = 2.0f * std::numbers::pi_v<float> * (i + 1) / sides;
        glm::vec3 p0(r * std::cos(a0), 0, r * std::sin(a0)), p1(r * std::cos(a1), 0, r * std::sin(a1));
        float u0 = float(i) / sides, u1 = float(i + 1) / sides;
        uint16_t t0 = b.vertex(p0 + glm::vec3(0, h, 0), {u0, 0}), t1 = b.vertex(p1 + glm::vec3(0, h, 0), {u1, 0});
        uint16_t d0 = b.vertex(p0 - glm::vec3(0, h, 0), {u0, 1}), d1 = b.vertex(p1 - glm::vec3(0, h, 0), {u1, 1});
        // The middle of the chord, seen from the axis, points out through this side.
        glm::vec3 out = (p0 + p1) * 0.5f;
        b.triangle(t0, t1, d1, out);
        b.triangle(t0, d1, d0, out);
        b.triangle(topCentre, t0, t1, {0, 1, 0});
        b.triangle(bottomCentre, d0, d1, {0, -1, 0});
    }
    return m;
}

Mesh makeSphere(int segments = 14, int rings = 8) {
    Mesh m;
    MeshBuilder b(m);
    const float r = 0.5f;
    const float pi = std::numbers::pi_v<float>;
    // Ring 0 is the top pole and ring `rings` the bottom one; there the sine is about zero and all
    // segments fall on one point.
    auto point = [&](int ring, int seg) {
        float theta = pi * ring / rings;  // from the top
        float phi = 2.0f * pi * seg / segments;
        return glm::vec3(r * std::sin(theta) * std::cos(phi), r * std::cos(theta), r * std::sin(theta) * std::sin(phi));
    };
    for (int ring = 0; ring < rings; ++ring) {
        for (int seg = 0; seg < segments; ++seg) {
            glm::vec3 p00 = point(ring, seg), p01 = point(ring, seg + 1);
            glm::vec3 p10 = point(ring + 1, seg), p11 = point(ring + 1, seg + 1);
            float u0 = float(seg) / segments, u1 = float(seg + 1) / segments;
            float v0 = float(ring) / rings, v1 = float(ring + 1) / rings;
            uint16_t a = b.vertex(p00, {u0, v0}), c = b.vertex(p01, {u1, v0});
            uint16_t d = b.vertex(p10, {u0, v1}), e = b.vertex(p11, {u1, v1});
            // The sphere is centred on the origin, so the average of the corners serves as the
            // outward direction.
            glm::vec3 out = (p00 + p01 + p10 + p11) * 0.25f;
            // In the top ring a and c coincide and this triangle is dropped; in the bottom ring d
            // and e coincide and the next one is. That leaves 224 - 28 = 196 triangles by default.
            b.triangle(a, c, e, out);
            b.triangle(a, e, d, out);
        }
    }
    return m;
}

Mesh makePlane() {
    Mesh m;
    MeshBuilder b(m);
    const float h = 0.5f;
    // The +z edge comes first, so the top of a texture lies towards +z.
    b.quad({{{-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}}}, {0, 1, 0});
    m.doubleSided = true;
    return m;
}

Mesh makeQuad() {
    Mesh m;
    MeshBuilder b(m);
    const float h = 0.5f;
    b.quad({{{-h, h, 0}, {h, h, 0}, {h, -h, 0}, {-h, -h, 0}}}, {0, 0, -1});
    m.doubleSided = true;
    return m;
}

struct NamedType {
    const char* name;
    PrimitiveType type;
};
constexpr NamedType kNames[] = {{"box", PrimitiveType::Box},         {"cylinder", PrimitiveType::Cylinder},
                                {"sphere", PrimitiveType::Sphere},   {"plane", PrimitiveType::Plane},
                                {"quad", PrimitiveType::Quad},       {"billboard", PrimitiveType::Billboard}};

}  // namespace

const Mesh& primitiveMesh(PrimitiveType type) {
    // The first call builds all five meshes, whichever type it asks for; later calls only pick
    // one.
    static const Mesh box = makeBox();
    static const Mesh cylinder = makeCylinder();
    static const Mesh sphere = makeSphere();
    static const Mesh plane = makePlane();
    static const Mesh quad = makeQuad();
    switch (type) {
        case PrimitiveType::Box: return box;
        case PrimitiveType::Cylinder: return cylinder;
        case PrimitiveType::Sphere: return sphere;
        case PrimitiveType::Plane: return plane;
        case PrimitiveType::Quad:
        case PrimitiveType::Billboard: return quad;
    }
    // Reached only by a value outside the enum, which is treated as a box, as in
    // primitiveTypeName.
    return box;
}

// The match is exact, including case. `out` is written only on success, so a caller keeps its
// previous type after an unknown name.
bool parsePrimitiveType(std::string_view name, PrimitiveType& out) {
    for (const auto& n : kNames) {
        if (name == n.name) {
            out = n.type;
            return true;
        }
    }
    return false;
}

const char* primitiveTypeName(PrimitiveType type) {
    for (const auto& n : kNames)
        if (n.type == type) return n.name;
    return "box";
}

}  // namespace engine
