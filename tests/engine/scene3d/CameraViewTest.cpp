#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene3d/CameraView.h"

using engine::CameraView;

namespace {

constexpr float kTan30 = 0.57735027f;

void expectNear(const glm::vec3& got, const glm::vec3& want, float eps, const char* what) {
    EXPECT_NEAR(got.x, want.x, eps) << what;
    EXPECT_NEAR(got.y, want.y, eps) << what;
    EXPECT_NEAR(got.z, want.z, eps) << what;
}

struct ProjectionCase {
    const char* what;
    glm::vec3 cameraPos;
    glm::vec3 cameraEuler;
    glm::vec3 world;
    glm::vec3 viewport;  // expected
};

TEST(CameraViewTest, ProjectsWorldPointsToViewportAndScreen) {
    const float aspect = 720.0f / 1280.0f;
    const ProjectionCase cases[] = {
        {"centre ahead", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {0.5f, 0.5f, 10}},
        {"top edge", {0, 0, 0}, {0, 0, 0}, {0, 10 * kTan30, 10}, {0.5f, 1.0f, 10}},
        {"bottom edge", {0, 0, 0}, {0, 0, 0}, {0, -10 * kTan30, 10}, {0.5f, 0.0f, 10}},
        {"right edge uses aspect", {0, 0, 0}, {0, 0, 0}, {10 * kTan30 * aspect, 0, 10}, {1.0f, 0.5f, 10}},
        {"left half", {0, 0, 0}, {0, 0, 0}, {-5 * kTan30 * aspect, 0, 10}, {0.25f, 0.5f, 10}},
        {"camera moved", {3, 4, -2}, {0, 0, 0}, {3, 4, 8}, {0.5f, 0.5f, 10}},
        {"yaw 90 looks along +x", {0, 0, 0}, {0, 90, 0}, {7, 0, 0}, {0.5f, 0.5f, 7}},
        {"yaw 90: -z is on the right", {0, 0, 0}, {0, 90, 0}, {10, 0, -10 * kTan30 * aspect}, {1.0f, 0.5f, 10}},
        {"pitch 90 looks down", {0, 10, 0}, {90, 0, 0}, {0, 0, 0}, {0.5f, 0.5f, 10}},
        {"pitch 90: +z is at the top", {0, 10, 0}, {90, 0, 0}, {0, 0, 10 * kTan30}, {0.5f, 1.0f, 10}},
        {"behind has negative depth", {0, 0, 0}, {0, 0, 0}, {0, 0, -4}, {0.5f, 0.5f, -4}},
    };
    for (const auto& c : cases) {
        CameraView cam;
        cam.position = c.cameraPos;
        cam.setEulerAngles(c.cameraEuler);
        expectNear(cam.worldToViewport(c.world), c.viewport, 1e-4f, c.what);
        glm::vec3 screen = cam.worldToScreen(c.world);
        expectNear(screen, {c.viewport.x * 720, c.viewport.y * 1280, c.viewport.z}, 0.05f, c.what);
    }
}

TEST(CameraViewTest, ForwardRightAndUpFollowTheRotation) {
    const struct {
        glm::vec3 euler, forward, right, up;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, -90, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        {{0, 450, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        CameraView cam;
        cam.setEulerAngles(c.euler);
        expectNear(cam.forward(), c.forward, 1e-5f, "forward");
        expectNear(cam.right(), c.right, 1e-5f, "right");
        expectNear(cam.up(), c.up, 1e-5f, "up");
    }
}

TEST(CameraViewTest, ScreenToWorldAndRaysInvertTheProjection) {
    CameraView cam;
    cam.position = {1.5f, 6, -12};
    cam.setEulerAngles({22, -17, 5});
    cam.fieldOfView = 42;
    cam.viewport = {100, 200, 400, 600};
    const glm::vec3 points[] = {{0, 0, 0}, {3, -1, 4}, {-2, 2.5f, 10}, {1, 5, -3}, {8, 0, 20}};
    for (const auto& p : points) {
        glm::vec3 s = cam.worldToScreen(p);
        ASSERT_GT(s.z, 0);
        expectNear(cam.screenToWorld(s), p, 1e-3f, "screen round trip");
        expectNear(cam.viewportToWorld(cam.worldToViewport(p)), p, 1e-3f, "viewport round trip");
        engine::Ray ray = cam.screenPointToRay({s.x, s.y});
        expectNear(ray.origin, cam.position, 1e-5f, "ray origin");
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        glm::vec3 along = ray.GetPoint(glm::length(p - cam.position));
        expectNear(along, p, 2e-3f, "ray passes through the point");
    }
}

TEST(CameraViewTest, ViewportRectangleOffsetsScreenPoints) {
    CameraView cam;
    cam.viewport = {100, 200, 400, 300};
    glm::vec3 s = cam.worldToScreen({0, 0, 5});
    EXPECT_NEAR(s.x, 300, 1e-3f);
    EXPECT_NEAR(s.y, 350, 1e-3f);
    EXPECT_NEAR(cam.aspect(), 400.0f / 300.0f, 1e-6f);
    // The viewport centre's ray goes straight ahead.
    engine::Ray r = cam.screenPointToRay({300, 350});
    expectNear(r.direction, {0, 0, 1}, 1e-5f, "centre ray");
}

}  // namespace
