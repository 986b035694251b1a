#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <optional>

#include "engine/scene3d/CameraView.h"
#include "engine/scene3d/Intersection.h"

using engine::Ray;

namespace {

glm::mat4 trs(glm::vec3 t, glm::vec3 eulerDeg, glm::vec3 s) {
    return glm::translate(glm::mat4(1.0f), t) * glm::mat4_cast(engine::quatFromEulerDegrees(eulerDeg)) *
           glm::scale(glm::mat4(1.0f), s);
}

struct BoxCase {
    const char* what;
    Ray ray;
    glm::mat4 world;
    glm::vec3 center, size;
    std::optional<float> distance;
};

TEST(IntersectionTest, RayAgainstOrientedBoxes) {
    const glm::mat4 I(1.0f);
    const BoxCase cases[] = {
        {"straight on", Ray({0, 0, -10}, {0, 0, 1}), I, {0, 0, 0}, {2, 2, 2}, 9.0f},
        {"beside it", Ray({1.1f, 0, -10}, {0, 0, 1}), I, {0, 0, 0}, {2, 2, 2}, std::nullopt},
        {"behind the origin", Ray({0, 0, 10}, {0, 0, 1}), I, {0, 0, 0}, {2, 2, 2}, std::nullopt},
        {"from inside exits", Ray({0, 0, 0}, {0, 0, 1}), I, {0, 0, 0}, {2, 2, 2}, 1.0f},
        {"collider centre offset", Ray({0, 3, -10}, {0, 0, 1}), I, {0, 3, 0}, {1, 1, 1}, 9.5f},
        {"translated", Ray({5, 0, -10}, {0, 0, 1}), trs({5, 0, 0}, {}, {1, 1, 1}), {0, 0, 0}, {1, 1, 1}, 9.5f},
        {"scaled wider", Ray({1.5f, 0, -10}, {0, 0, 1}), trs({}, {}, {4, 1, 1}), {0, 0, 0}, {1, 1, 1}, 9.5f},
        {"negative scale", Ray({1.5f, 0, -10}, {0, 0, 1}), trs({}, {}, {-4, 1, 1}), {0, 0, 0}, {1, 1, 1}, 9.5f},
        // A thin slab across the ray, turned edge-on by 90 degrees of yaw.
        {"slab face-on", Ray({0.5f, 0, -10}, {0, 0, 1}), trs({}, {0, 0, 0}, {1, 1, 1}), {0, 0, 0}, {2, 2, 0.2f}, 9.9f},
        {"slab edge-on misses", Ray({0.5f, 0, -10}, {0, 0, 1}), trs({}, {0, 90, 0}, {1, 1, 1}), {0, 0, 0},
         {2, 2, 0.2f}, std::nullopt},
        {"slab edge-on hit on its edge", Ray({0.05f, 0, -10}, {0, 0, 1}), trs({}, {0, 90, 0}, {1, 1, 1}), {0, 0, 0},
         {2, 2, 0.2f}, 9.0f},
        // A unit cube turned 45 degrees presents its edge at z = -sqrt(0.5).
        {"cube at 45 degrees", Ray({0, 0, -10}, {0, 0, 1}), trs({}, {0, 45, 0}, {1, 1, 1}), {0, 0, 0}, {1, 1, 1},
         10.0f - 0.70710678f},
        {"cube at 45 degrees reaches wider", Ray({0.6f, 0, -10}, {0, 0, 1}), trs({}, {0, 45, 0}, {1, 1, 1}),
         {0, 0, 0}, {1, 1, 1}, 10.0f - (0.70710678f - 0.6f)},
        {"cube at 45 degrees, past its corner", Ray({0.72f, 0, -10}, {0, 0, 1}), trs({}, {0, 45, 0}, {1, 1, 1}),
         {0, 0, 0}, {1, 1, 1}, std::nullopt},
        {"diagonal ray", Ray({-10, 0, -10}, {1, 0, 1}), I, {0, 0, 0}, {2, 2, 2}, (10.0f - 1.0f) * 1.41421356f},
        {"flattened box never hits", Ray({0, 0, -10}, {0, 0, 1}), trs({}, {}, {1, 0, 1}), {0, 0, 0}, {1, 1, 1},
         std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = engine::intersectRayBox(c.ray, c.world, c.center, c.size);
        ASSERT_EQ(got.has_value(), c.distance.has_value()) << c.what;
        if (got) {
            EXPECT_NEAR(*got, *c.distance, 1e-3f) << c.what;
        }
    }
}

TEST(IntersectionTest, RayAgainstSpheres) {
    const struct {
        const char* what;
        Ray ray;
        glm::vec3 center;
        float radius;
        std::optional<float> distance;
    } cases[] = {
        {"ahead", Ray({0, 0, -10}, {0, 0, 1}), {0, 0, 0}, 1, 9.0f},
        {"offset hit", Ray({0.6f, 0, -10}, {0, 0, 1}), {0, 0, 0}, 1, 10.0f - 0.8f},
        {"beside", Ray({1.01f, 0, -10}, {0, 0, 1}), {0, 0, 0}, 1, std::nullopt},
        {"behind", Ray({0, 0, 5}, {0, 0, 1}), {0, 0, 0}, 1, std::nullopt},
        {"from inside", Ray({0, 0, 0.5f}, {0, 0, 1}), {0, 0, 0}, 1, 0.5f},
        {"moved centre", Ray({0, 0, 0}, {1, 0, 0}), {5, 0, 0}, 2, 3.0f},
    };
    for (const auto& c : cases) {
        auto got = engine::intersectRaySphere(c.ray, c.center, c.radius);
        ASSERT_EQ(got.has_value(), c.distance.has_value()) << c.what;
        if (got) {
            EXPECT_NEAR(*got, *c.distance, 1e-4f) << c.what;
        }
    }
}

TEST(IntersectionTest, AxisAlignedBoxWithRayParallelToAFace) {
    Ray inside({0, 0.5f, -5}, {0, 0, 1}), outside({0, 1.5f, -5}, {0, 0, 1});
    EXPECT_TRUE(engine::intersectRayAabb(inside, {-1, -1, -1}, {1, 1, 1}).has_value());
    EXPECT_FALSE(engine::intersectRayAabb(outside, {-1, -1, -1}, {1, 1, 1}).has_value());
}

}  // namespace
