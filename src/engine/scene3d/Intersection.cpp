/*
 * Tests a ray against boxes and spheres and returns the ray parameter of the nearest hit that is
 * not behind the origin. A box placed by a matrix is handled by taking the ray into its local
 * space, so both kinds of box share the slab test.
 */
#include "engine/scene3d/Intersection.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Slab test on an unnormalised direction: returns the ray parameter t.
std::optional<float> slab(const glm::vec3& o, const glm::vec3& d, const glm::vec3& lo, const glm::vec3& hi) {
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, so only the origin's position
        // between them matters.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return std::nullopt;
            continue;
        }
        float inv = 1.0f / d[i];
        float t0 = (lo[i] - o[i]) * inv;
        float t1 = (hi[i] - o[i]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        // The ray is inside the box between the latest entry and the earliest exit. From x = -3
        // along +x, a box from -1 to 1 gives 2 and 4, hence 2; from x = 0 it gives -1 and 1, hence
        // the exit at 1.
        tNear = std::max(tNear, t0);
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return std::nullopt;
    }
    if (tFar < 0) return std::nullopt;
    return tNear >= 0 ? tNear : tFar;
}

}  // namespace

std::optional<float> intersectRayAabb(const Ray& ray, const glm::vec3& boxMin, const glm::vec3& boxMax) {
    return slab(ray.origin, ray.direction, boxMin, boxMax);
}

std::optional<float> intersectRayBoxInverse(const Ray& ray, const glm::mat4& inverseWorld,
                                            const glm::vec3& center, const glm::vec3& size) {
    glm::vec3 o = glm::vec3(inverseWorld * glm::vec4(ray.origin, 1.0f));
    // The zero keeps translation out of the direction. It must not be normalised afterwards, or
    // the parameter would become a local distance.
    glm::vec3 d = glm::vec3(inverseWorld * glm::vec4(ray.direction, 0.0f));
    // A negative size would swap the bounds and fail the parallel test.
    glm::vec3 half = glm::abs(size) * 0.5f;
    // The map is affine, so the local ray's parameter is the world distance along the unit direction.
    return slab(o, d, center - half, center + half);
}

std::optional<float> intersectRayBox(const Ray& ray, const glm::mat4& world, const glm::vec3& center,
                                     const glm::vec3& size) {
    float det = glm::determinant(world);
    if (std::abs(det) < 1e-12f) return std::nullopt;  // flattened to nothing
    return intersectRayBoxInverse(ray, glm::inverse(world), center, size);
}

std::optional<float> intersectRaySphere(const Ray& ray, const glm::vec3& center, float radius) {
    glm::vec3 oc = ray.origin - center;
    float b = glm::dot(oc, ray.direction);
    float c = glm::dot(oc, oc) - radius * radius;
    // The quadratic is reduced for a direction of length 1. A centre 5 ahead with radius 1 gives b
    // = -5, c = 24, disc = 1 and a hit at 4.
    float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    float s = std::sqrt(disc);
    float t0 = -b - s, t1 = -b + s;
    if (t1 < 0) return std::nullopt;
    return t0 >= 0 ? t0 : t1;
}

}  // namespace engine
