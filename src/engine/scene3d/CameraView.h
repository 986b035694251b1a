#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene3d/Ray.h"

namespace engine {

// A rectangle on the canvas in pixels, y-up with the origin at the bottom-left.
struct ViewportRect {
    float x = 0, y = 0, width = 720, height = 1280;
};

// Perspective projection of a left-handed, y-up world. At rest the camera looks
// along +z with +x to the right. Screen points are canvas pixels, y-up, origin
// bottom-left; viewport points are 0..1 over the camera's rectangle. The z of a
// projected point is its depth along the camera's forward axis in world units.
class CameraView {
public:
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    ViewportRect viewport;

    // Width over height of the viewport.
    float aspect() const { return viewport.height > 0 ? viewport.width / viewport.height : 1.0f; }

    glm::vec3 forward() const { return rotation * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation * glm::vec3(0, 1, 0); }

    // World to camera space (x right, y up, z forward).
    glm::vec3 worldToCamera(const glm::vec3& world) const;
    glm::vec3 cameraToWorld(const glm::vec3& local) const;
    // Maps a camera-space point to the viewport; z keeps the depth.
    glm::vec3 cameraToViewport(const glm::vec3& local) const;

    glm::vec3 worldToViewport(const glm::vec3& world) const;
    glm::vec3 worldToScreen(const glm::vec3& world) const;
    // z of the argument is the depth in front of the camera.
    glm::vec3 viewportToWorld(const glm::vec3& viewportPoint) const;
    glm::vec3 screenToWorld(const glm::vec3& screenPoint) const;
    glm::vec3 viewportToScreen(const glm::vec3& v) const;
    glm::vec3 screenToViewport(const glm::vec3& s) const;

    // A ray from the camera position through the point (only x and y are used).
    Ray viewportPointToRay(const glm::vec2& viewportPoint) const;
    Ray screenPointToRay(const glm::vec2& screenPoint) const;

    // Half-height of the view at depth 1.
    float tanHalfFov() const;
    // Sets rotation from Euler angles in degrees (z first, then x, then y).
    void setEulerAngles(const glm::vec3& degrees);
};

// The rotation for Euler angles in degrees, applied z, then x, then y: positive
// x pitches the forward axis down, positive y turns it right.
glm::quat quatFromEulerDegrees(const glm::vec3& degrees);

}  // namespace engine
